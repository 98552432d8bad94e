// The catacombs played through: a new game in scene_0, east to the whip in the
// crypt (scene_3), back (whipping the skeletons that are out now, since they
// hurt) and up into the upper gallery (scene_10) for the map
// and the cracked block, up the climbers' shrine (scene_20, a save at its
// statue) and the hall of the high ledges (scene_21) to the ring vault
// (scene_22), back down and across the quiet ossuary (scene_11), whose high
// shelf only the ring's double jump reaches, into the sewer outfall (scene_12).
//
// The run is kept as an input script per device, each replayed by a test:
// tests/data/catacomb_run.txt (the keys' named buttons), catacomb_run_pad.txt
// (the pad alone: left stick, a, b, x) and catacomb_run_touch.txt (touch alone:
// fingers on the on-screen controls where they are on the screen, with the
// touch controls shown), e.g.
//   emberwhip --headless --touch --room scene_0 --input tests/data/catacomb_run_touch.txt --frames N --dump out.json
// (the exact command, N included, is in each script's first lines). After a
// change to these rooms or the hero's tuning, record them again (the walker
// walks the run on each device and writes the files in the source tree):
//   EMBERWHIP_RECORD=1 build/emberwhip_tests --gtest_filter='Devices/CatacombRunScript.*'
// or one file: --gtest_filter='Devices/CatacombRunScript.EndsInTheSewers/touch'.
//
// The climb rooms' other ways (the ring's shaft up in scene_21, the red stone
// in scene_22, the outfall's doors) are walked one by one in a table below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "state/HeroVariables.h"
#include "tests/catacomb_run.h"
#include "tests/walker.h"
#include "world/ChestManager.h"

using namespace ew;
using namespace ew::game;

using walk::Leg;
using walk::Move;
using walk::Step;
using walk::hero;
using walk::where;
using walk::state;

// Ledge tops and pits the jumps are aimed at are in the comments.
const std::vector<Leg>& walk::catacombRun() {
    static const std::vector<Leg> legs = {
        {"scene_0", {}, "gate_right", "scene_1", "negative"},
        // Over the pillar 224..272.
        {"scene_1", {{Move::Jump, 190}}, "gate_right", "scene_2", "negative"},
        // Over the four pits.
        {"scene_2", {{Move::Jump, 306}, {Move::Jump, 402}, {Move::Jump, 498}, {Move::Jump, 594}}, "gate_right", "scene_3",
         "negative"},
        // The whip chest at 300.
        {"scene_3", {{Move::Use, 300}}, "gate_right", "scene_2", "positive"},
        // The crypt's skeleton is out now: wait for it at 790 and whip it as it
        // comes (each strike a step further west, so the hero keeps facing it).
        {"scene_2",
         {{Move::Walk, 790}, {Move::Wait, 790, 330}, {Move::Whip, 787}, {Move::Whip, 785}, {Move::Whip, 783},
          {Move::Whip, 781}, {Move::Jump, 654}, {Move::Jump, 558}, {Move::Jump, 462}, {Move::Jump, 366}},
         "gate_left",
         "scene_1",
         "positive"},
        // The hall's skeleton whipped as it walks back from the pillar, then over
        // the pillar from the right.
        {"scene_1",
         {{Move::Walk, 480}, {Move::Wait, 480, 190}, {Move::Whip, 477}, {Move::Whip, 475}, {Move::Whip, 473},
          {Move::Whip, 471}, {Move::Jump, 306}},
         "gate_left",
         "scene_0",
         "positive"},
        // Up the ledges to the upper floor with the door up.
        {"scene_0", {{Move::Jump, 432}, {Move::Jump, 398}, {Move::Jump, 436}, {Move::Jump, 322}}, "gate_up", "scene_10",
         "negative"},
        // Step A 304..400 (top 112), step B 432..528 (160), back onto the perch
        // 320..400 (208) for the map at 360; across to B and on to shelf C
        // 560..720 (208), whip the cracked block 672..704, through the passage
        // to ledge E 752..848 (256), the buttress 848..880 (304) and ledge G
        // 704..816 (352) with the door up.
        {"scene_10",
         {{Move::Jump, 290},
          {Move::Jump, 396},
          {Move::Walk, 470},
          {Move::Jump, 440},
          {Move::Use, 360},
          {Move::Jump, 396},
          {Move::Jump, 522},
          {Move::Whip, 630},
          {Move::Jump, 712},
          {Move::Jump, 812},
          {Move::Walk, 868},
          {Move::Jump, 856}},
         "gate_up",
         "scene_20",
         "negative"},
        // A save at the statue (264), then the climbers' steps 352..400 (112),
        // 432..480 (144), 512..560 (112).
        {"scene_20",
         {{Move::Use, 264}, {Move::Wait, 264, 100}, {Move::Jump, 330}, {Move::Jump, 394}, {Move::Jump, 476}},
         "gate_right",
         "scene_21",
         "negative"},
        // The west skeleton whipped as it comes back from step S 320..416 (112);
        // up the step, over the dip 608..640, onto the raised floor 800..960
        // (96) and down into the east skeleton's pit before the door, whipping
        // it there as it comes back.
        {"scene_21",
         {{Move::Walk, 180}, {Move::Wait, 180, 140}, {Move::Whip, 182}, {Move::Whip, 184}, {Move::Whip, 186},
          {Move::Whip, 188}, {Move::Jump, 294}, {Move::Jump, 590}, {Move::Jump, 776}, {Move::Walk, 968},
          {Move::Wait, 968, 830}, {Move::Whip, 970}, {Move::Whip, 972}, {Move::Whip, 974}, {Move::Whip, 976}},
         "gate_right",
         "scene_22",
         "negative"},
        // The ring on its dais 320..432 (112).
        {"scene_22", {{Move::Jump, 294}, {Move::Use, 376}}, "gate_left", "scene_21", "positive"},
        // Back with the ring: the east skeleton whipped at the door; the west one,
        // out again, costs the hero half a heart on the way to the door west.
        {"scene_21",
         {{Move::Whip, 1062}, {Move::Whip, 1060}, {Move::Whip, 1058}, {Move::Whip, 1056}, {Move::Whip, 1054},
          {Move::Whip, 1052}, {Move::Jump, 984}, {Move::Jump, 658}, {Move::Jump, 440}},
         "gate_left",
         "scene_20",
         "positive"},
        {"scene_20", {{Move::Jump, 584}, {Move::Jump, 516}, {Move::Jump, 436}}, "shaft_down", "scene_10", "altposX"},
        // Off ledge G onto E, off E down the drop 720..752 to the floor.
        {"scene_10", {{Move::Drop, 824}, {Move::Drop, 738}}, "gate_right", "scene_11", "negative"},
        // Over the shaft 192..224, the pillar 496..576 (112), the ledge 608..704 (160), and with the
        // ring's double jump the shelf 736..816 (256) with the door east.
        {"scene_11", {{Move::Jump, 180}, {Move::Jump, 470}, {Move::Jump, 572}, {Move::DoubleJump, 700}}, "gate_right", "scene_12", "negative"},
    };
    return legs;
}

namespace {

const std::vector<Leg>& run() { return walk::catacombRun(); }

// Checks every room change of the run against the legs, whoever drives it.
class Watcher {
public:
    explicit Watcher(Engine& e) : e_(e), room_(e.currentRoom()) {}
    size_t legsDone() const { return leg_; }

    void afterFrame() {
        if (e_.currentRoom() == room_) return;
        ASSERT_LT(leg_, run().size()) << "a room change after the run's end: " << where(e_);
        const Leg& leg = run()[leg_++];
        SCOPED_TRACE(std::string(leg.room) + " " + leg.gate + " -> " + leg.next);
        EXPECT_EQ(room_, leg.room);
        room_ = e_.currentRoom();
        ASSERT_EQ(room_, leg.next);
        GameObject* h = hero(e_);
        GameObject* entry = e_.scene().findAny(leg.entry);
        ASSERT_NE(h, nullptr);
        ASSERT_NE(entry, nullptr) << leg.next << " has no " << leg.entry;
        EXPECT_NEAR(h->position().x, entry->position().x, 0.5f) << where(e_);
        EXPECT_NEAR(h->position().y, entry->position().y, 2.f) << where(e_);
    }

private:
    Engine& e_;
    std::string room_;
    size_t leg_ = 0;
};

// The end of the run: scene_12, the hero standing at its `negative`, with the
// whip, the catacombs map and the ring.
void checkInTheSewers(Harness& h, const Watcher& w) {
    EXPECT_EQ(w.legsDone(), run().size());
    ASSERT_EQ(h.engine().currentRoom(), "scene_12");
    GameObject* me = hero(h.engine());
    GameObject* entry = h.engine().scene().findAny("negative");
    ASSERT_NE(me, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_NEAR(me->position().x, entry->position().x, 1.f) << where(h.engine());
    EXPECT_NEAR(me->position().y, entry->position().y, 1.f) << where(h.engine());
    EXPECT_TRUE(me->get<PlayerMovement>()->standing);
    HeroVariables* hv = state(h.engine());
    ASSERT_NE(hv, nullptr);
    EXPECT_TRUE(hv->whipActive);
    EXPECT_TRUE(hv->mapCatacombsActive);
    EXPECT_TRUE(hv->doubleJumpActive);
    EXPECT_EQ(hv->inventory, "whip,ring");  // the map is no inventory entry
    // The skeletons on the way back hurt: the run fights them and lives.
    EXPECT_FALSE(hv->death);
    EXPECT_GT(hv->hearts, 0);
    // The statue in scene_20 saved the game there.
    EXPECT_EQ(h.engine().prefs().getString("roomname"), "scene_20");
}

Harness::Options options() { return Harness::Options{"", "", 0x5eed}; }

void walkRun(Harness& h, walk::Walker& walker) {
    for (const Leg& leg : run()) {
        SCOPED_TRACE(std::string(leg.room) + " to " + leg.gate);
        ASSERT_EQ(h.engine().currentRoom(), leg.room);
        ASSERT_TRUE(walker.through(leg.steps, leg.gate)) << "did not get through: " << where(h.engine());
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    walker.stand(walk::kSettle);
}

// The run's script for each device.
struct Script {
    walk::Device device;
    const char* file;
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.file; }

class CatacombRunScript : public ::testing::TestWithParam<Script> {};

}  // namespace

TEST(CatacombRun, ANewGameTakesTheWhipMapAndRingAndReachesTheSewers) {
    Harness h(options(), registerGameTypes);
    h.engine().log().quiet = true;
    ASSERT_TRUE(h.loadRoom("scene_0"));
    Watcher w(h.engine());
    walk::Walker walker(h);
    walker.afterFrame = [&] { w.afterFrame(); };
    ASSERT_NO_FATAL_FAILURE(walkRun(h, walker));
    checkInTheSewers(h, w);
}

// The run as an input script, played the way `emberwhip --headless --room
// scene_0 --input tests/data/catacomb_run.txt` plays it (with `--touch` for
// touch), ends in the sewers too, on every device.
TEST_P(CatacombRunScript, EndsInTheSewers) {
    const Script& script = GetParam();
    if (walk::recordingAsked()) {
        Harness h(walk::options(script.device), registerGameTypes);
        h.engine().log().quiet = true;
        ASSERT_TRUE(h.loadRoom("scene_0"));
        Watcher w(h.engine());
        walk::Walker walker(h, script.device);
        walker.afterFrame = [&] { w.afterFrame(); };
        ASSERT_NO_FATAL_FAILURE(walkRun(h, walker));
        checkInTheSewers(h, w);
        ASSERT_TRUE(walk::writeRecording(
            script.file, "scene_0",
            "# A new game through the catacombs: the whip (scene_3), the map and the cracked block (scene_10),\n"
            "# a save in scene_20, the ring (scene_22), and over the ring's shelf in scene_11 into the sewers\n"
            "# (tests/catacomb_run_test.cpp records it)" + walk::playedBy(script.device) + ". Run it from scene_0:\n",
            "# It ends in scene_12 with the hero standing at its `negative`.\n", walker))
            << script.file;
        return;
    }

    auto recording = walk::readRecording(script.file);
    ASSERT_TRUE(recording);
    Harness h(walk::options(script.device), registerGameTypes);
    h.engine().log().quiet = true;
    h.setScript(std::move(recording->events));
    ASSERT_TRUE(h.loadRoom("scene_0"));
    Watcher w(h.engine());
    for (int f = 0; f < recording->frames && !::testing::Test::HasFatalFailure(); ++f) {
        h.step(1);
        w.afterFrame();
    }
    checkInTheSewers(h, w);
}

INSTANTIATE_TEST_SUITE_P(Devices, CatacombRunScript,
                         ::testing::Values(Script{walk::Device::Keys, "catacomb_run.txt"},
                                           Script{walk::Device::Pad, "catacomb_run_pad.txt"},
                                           Script{walk::Device::Touch, "catacomb_run_touch.txt"}),
                         [](const ::testing::TestParamInfo<Script>& p) { return walk::deviceName(p.param.device); });

// Every way of the climb rooms the run does not take, walked from the marker
// the hero arrives on, with what the way needs. A gate to a room that has no
// file yet only has to hold the hero (the screen darkens).
TEST(CatacombRun, TheClimbRoomsOtherWaysLeadOut) {
    struct Way {
        const char* room;
        const char* from;  // the HeroesManager marker the walk starts on
        std::vector<Step> steps;
        const char* gate;
        const char* next;   // nullptr: not built yet
        const char* entry;  // where the next room puts the hero
    };
    const Way ways[] = {
        // Step S, L1 448..560 (160), where the archer is whipped, the ring's
        // jump to L2 592..688 (256), L3 720..800 (304), L4 832..944 (352)
        // under the shaft up.
        {"scene_21", "negative",
         {{Move::Jump, 294}, {Move::Jump, 412}, {Move::Whip, 450}, {Move::Whip, 452}, {Move::Whip, 454}, {Move::Whip, 456}, {Move::DoubleJump, 556}, {Move::Jump, 684}, {Move::Jump, 796}},
         "gate_up", "scene_31", "negative"},
        // Dropped in from the bell loft: off L4 to the raised floor and east.
        {"scene_21", "altposX", {{Move::Drop, 826}}, "gate_right", "scene_22", "negative"},
        // The ledges L1 464..544 (160), L2 336..432 (208), L3 464..544 (256) to
        // shelf U (304); two blows break the red stone 624..656 with the gem.
        {"scene_22", "negative",
         {{Move::Jump, 294},
          {Move::Jump, 428},
          {Move::Walk, 540},
          {Move::Jump, 468},
          {Move::Jump, 428},
          {Move::Jump, 540},
          {Move::Whip, 596},
          {Move::Whip, 600}},
         "gate_up", "scene_32", "negative"},
        // Dropped in from the old cistern beyond the red stone: break it, off
        // shelf U to the floor and west over the dais.
        {"scene_22", "altposX", {{Move::Whip, 668}, {Move::Whip, 664}, {Move::Drop, 568}, {Move::Jump, 456}}, "gate_left", "scene_21",
         "positive"},
        // The passage east: two blows break the red stone 592..624.
        {"scene_22", "negative", {{Move::Jump, 294}, {Move::Whip, 560}, {Move::Whip, 564}}, "gate_right", "scene_23", "negative"},
        // The outfall: its wall 384..432 (112), the channel 480..576, the sluice step 624..720 (96).
        {"scene_12", "negative", {{Move::Jump, 360}, {Move::Jump, 556}, {Move::Jump, 600}}, "gate_right", "scene_13", "negative"},
        {"scene_12", "positive", {{Move::Jump, 744}, {Move::Jump, 500}, {Move::Jump, 456}}, "gate_left", "scene_11",
         "positive"},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(std::string(w.room) + " from " + w.from + " to " + w.gate);
        Harness h(options(), registerGameTypes);
        h.engine().log().quiet = true;
        ASSERT_TRUE(h.loadRoom(w.room));
        HeroVariables* hv = state(h.engine());
        ASSERT_NE(hv, nullptr);
        hv->whipActive = hv->doubleJumpActive = hv->spellActive = true;
        // Again, so the red stone knows the gem from the room's start.
        ASSERT_TRUE(h.loadRoom(w.room));
        GameObject* start = h.engine().scene().findAny(w.from);
        ASSERT_NE(start, nullptr);
        hero(h.engine())->setPosition(start->position().xy());
        h.step(2);
        walk::Walker walker(h);
        if (!w.next) {
            EXPECT_TRUE(walker.intoShut(w.steps, w.gate)) << where(h.engine());
            EXPECT_NEAR(hero(h.engine())->position().x, h.engine().scene().findAny(w.gate)->position().x, 16.f);
            continue;
        }
        ASSERT_TRUE(walker.through(w.steps, w.gate)) << where(h.engine());
        h.step(walk::kSettle);
        EXPECT_EQ(h.engine().currentRoom(), w.next);
        GameObject* entry = h.engine().scene().findAny(w.entry);
        ASSERT_NE(entry, nullptr);
        EXPECT_NEAR(hero(h.engine())->position().x, entry->position().x, 0.5f) << where(h.engine());
        EXPECT_NEAR(hero(h.engine())->position().y, entry->position().y, 1.f) << where(h.engine());
    }
}
