// The hero's journey through the catacomb test rooms 0, 1, 2, 3, 10 and 11,
// walked the way a player walks it: a new game from the boot menu, then
// through every gate and shaft of the six rooms, one after the other, jumping
// onto ledges, over pillars and pits, dropping down shafts, and home again to
// the spot in scene_0 where the game put the hero.
//
// At every room change the watcher checks that the right room opened, that
// "roomId" holds the number of the room left, that the hero stands on the
// entry point its way in calls for, facing the right way, and that it was the
// intended gate that the hero walked into. At the end every gate of the rooms
// seen has been used, but for the ways the map (rooms/world.map.json) says need
// what a new game does not have yet (the whip's cracked block on the stair up
// from scene_10, the ring's high shelf in scene_11). The same walk is kept as an input
// script per device, each replayed by a test: tests/data/journey.txt (the
// keys' named buttons), journey_pad.txt (the pad alone) and journey_touch.txt
// (touch alone: fingers on the on-screen controls, shown with --touch):
//   emberwhip --headless --room scene_0 --input tests/data/journey.txt --frames N --dump out.json
// (the exact command, N included, is in each script's first lines). After a
// change to the rooms or the hero's tuning, record them again (the walker
// walks the journey on each device and writes the files in the source tree):
//   EMBERWHIP_RECORD=1 build/emberwhip_tests --gtest_filter='Devices/JourneyScript.*'
// or one file: --gtest_filter='Devices/JourneyScript.EndsHome/pad'.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "state/LevelDetails.h"
#include "tests/walker.h"
#include "world/GateBehavior.h"

using namespace ew;
using namespace ew::game;

namespace {

using walk::Move;
using walk::Step;
using walk::hero;
using walk::kSettle;
using walk::where;

// One room crossed: the points on the way, then into the gate (the walker
// heads for the gate's x last). The room that opens next, the marker of its
// "HeroesManager" the hero should stand on, its facing, and the "manualLeft"
// mark the store should then hold.
struct Leg {
    const char* room;
    std::vector<Step> steps;
    const char* gate;
    const char* next;
    const char* entry;
    bool facingRight;
    int manualLeftMark;
};

// Through every gate of the six rooms once, back to scene_0. Ledge tops and
// pits the jumps are aimed at are in the comments.
const std::vector<Leg>& journey() {
    static const std::vector<Leg> legs = {
        {"scene_0", {}, "gate_right", "scene_1", "negative", true, 0},
        // The pillar 224..272, 48 high.
        {"scene_1", {{Move::Jump, 190}}, "gate_right", "scene_2", "negative", true, 0},
        // The four pits, 32 wide and deep.
        {"scene_2", {{Move::Jump, 306}, {Move::Jump, 402}, {Move::Jump, 498}, {Move::Jump, 594}}, "gate_right",
         "scene_3", "negative", false, 1},
        {"scene_3", {}, "gate_right", "scene_2", "positive", true, 0},
        {"scene_2", {{Move::Jump, 654}, {Move::Jump, 558}, {Move::Jump, 462}, {Move::Jump, 366}}, "gate_left",
         "scene_1", "positive", false, 0},
        // Up the ledges 512..592 (top 112), 400..480 (160), 512..592 (208)
        // to the shelf 624..992 (256) with the door up.
        {"scene_1", {{Move::Jump, 622}, {Move::Jump, 512}, {Move::Jump, 476}, {Move::Jump, 586}}, "gate_up",
         "scene_11", "negative", true, 0},
        {"scene_11", {}, "gate_left", "scene_10", "positive", false, 0},
        {"scene_10", {}, "gate_right", "scene_11", "negative", true, 0},
        // The shaft 192..224.
        {"scene_11", {}, "shaft_down", "scene_1", "altposX", false, 0},
        // Off the shelf to the floor, over the pillar from the right.
        {"scene_1", {{Move::Drop, 616}, {Move::Jump, 306}}, "gate_left", "scene_0", "positive", false, 0},
        // Up the ledges 320..400 (112), 432..512 (160), 320..400 (208) to the
        // upper floor 32..288 (256) with the door up.
        {"scene_0", {{Move::Jump, 432}, {Move::Jump, 398}, {Move::Jump, 436}, {Move::Jump, 322}}, "gate_up",
         "scene_10", "negative", true, 0},
        // The shaft 64..112.
        {"scene_10", {}, "shaft_down", "scene_0", "altposX", false, 0},
    };
    return legs;
}

// Home from the upper floor of scene_0: off its edge and back along the floor
// to where a new game starts the hero.
const std::vector<Step> kHome = {{Move::Drop, 296}, {Move::Walk, 104}};
const Vec2 kStart{104, 64};

// The map's ways that need something ("room/next room" -> needs): the journey
// has none of it, so those gates stay shut to it.
const std::map<std::string, std::vector<std::string>>& needsOfWays() {
    static const std::map<std::string, std::vector<std::string>> needs = [] {
        std::map<std::string, std::vector<std::string>> out;
        std::ifstream in(std::string(EMBERWHIP_SOURCE_DIR) + "/rooms/world.map.json");
        const nlohmann::json map = nlohmann::json::parse(in, nullptr, false);
        if (!map.is_object() || !map["rooms"].is_array()) {
            ADD_FAILURE() << "rooms/world.map.json: no rooms";
            return out;
        }
        for (const auto& room : map["rooms"])
            for (const auto& exit : room.value("exits", nlohmann::json::array()))
                if (exit.contains("needs"))
                    out[room.value("name", "") + "/" + exit.value("to", "")] = exit["needs"].get<std::vector<std::string>>();
        return out;
    }();
    return needs;
}

int levelNum(Engine& e) {
    GameObject* d = e.scene().find("LevelDetails");
    LevelDetails* ld = d ? d->get<LevelDetails>() : nullptr;
    return ld ? ld->currentLevelNum : -1;
}

// Follows the run frame by frame, whoever drives it (the walker or a script),
// and checks each room change against the journey.
class Watcher {
public:
    explicit Watcher(Engine& e) : e_(e) { enterRoom(); }

    size_t legsDone() const { return leg_; }

    // Called after every frame.
    void afterFrame() {
        ++framesInRoom_;
        if (e_.currentRoom() != room_) {
            arrive();
            return;
        }
        if (framesInRoom_ == kSettle) checkStanding();
        // The gate that holds the hero is the one it walked into.
        GameObject* h = hero(e_);
        auto* pm = h ? h->get<PlayerMovement>() : nullptr;
        // (A room's dialog holds the hero too, until it is read.)
        if (pm && pm->onhold && !held_ && !walk::dialogOpen(e_) && leg_ < journey().size()) {
            held_ = true;
            const Leg& leg = journey()[leg_];
            GameObject* gate = e_.scene().findAny(leg.gate);
            ASSERT_NE(gate, nullptr) << leg.room << " has no " << leg.gate;
            EXPECT_LT(std::abs(h->position().x - gate->position().x), 30.f)
                << "held away from " << leg.gate << ": " << where(e_);
            used_.insert(room_ + "/" + leg.gate);
        }
        levelNum_ = levelNum(e_);
    }

    // Every gate of every room seen was walked through.
    void checkEveryGateUsed() const {
        for (const std::string& g : gates_) EXPECT_TRUE(used_.count(g)) << "never walked through " << g;
    }

private:
    void enterRoom() {
        room_ = e_.currentRoom();
        framesInRoom_ = 0;
        held_ = false;
        levelNum_ = levelNum(e_);
        for (auto& r : e_.scene().roots())
            r->visit([&](GameObject& o) {
                GateBehavior* g = o.get<GateBehavior>();
                if (g && !needsOfWays().count(room_ + "/" + g->nextLevelName)) gates_.insert(room_ + "/" + o.name);
            });
    }

    void arrive() {
        const std::string left = room_;
        const int leftNum = levelNum_;
        ASSERT_LT(leg_, journey().size()) << "a room change after the journey's end: " << where(e_);
        const Leg& leg = journey()[leg_];
        SCOPED_TRACE(left + " " + leg.gate + " -> " + leg.next);
        EXPECT_EQ(left, leg.room);
        EXPECT_TRUE(held_) << "the room changed without a gate holding the hero";
        EXPECT_EQ(e_.currentRoom(), leg.next);
        EXPECT_EQ("scene_" + std::to_string(leftNum), left);  // rooms are named by their numbers
        EXPECT_EQ(e_.prefs().getInt("roomId", -1), leftNum);
        EXPECT_EQ(e_.prefs().getInt("manualLeft"), leg.manualLeftMark);
        enterRoom();
        framesInRoom_ = 1;
        GameObject* h = hero(e_);
        GameObject* entry = e_.scene().findAny(leg.entry);
        ASSERT_NE(h, nullptr);
        ASSERT_NE(entry, nullptr) << leg.next << " has no " << leg.entry;
        EXPECT_NEAR(h->position().x, entry->position().x, 0.5f) << where(e_);
        EXPECT_NEAR(h->position().y, entry->position().y, 2.f) << where(e_);
        EXPECT_EQ(h->localScale.x > 0, leg.facingRight) << where(e_);
        entryAt_ = entry->position().xy();
        ++leg_;
    }

    // Half a second after arriving, the hero stands on the entry point's floor
    // (markers sit on the floor: the hero's position is its feet).
    void checkStanding() {
        if (leg_ == 0) return;
        GameObject* h = hero(e_);
        auto* pm = h ? h->get<PlayerMovement>() : nullptr;
        ASSERT_NE(pm, nullptr);
        EXPECT_TRUE(pm->standing) << "not standing after arriving: " << where(e_);
        EXPECT_TRUE(!pm->onhold || walk::dialogOpen(e_)) << "held, and by no dialog: " << where(e_);
        EXPECT_NEAR(h->position().x, entryAt_.x, 0.5f) << where(e_);
        EXPECT_NEAR(h->position().y, entryAt_.y, 1.f) << where(e_);
    }

    Engine& e_;
    std::string room_;
    int levelNum_ = -1;
    int framesInRoom_ = 0;
    bool held_ = false;
    size_t leg_ = 0;
    Vec2 entryAt_{};
    std::set<std::string> gates_, used_;
};

// Walks the whole journey from wherever scene_0 has just opened.
void walkJourney(Harness& h, walk::Walker& walker) {
    for (const Leg& leg : journey()) {
        SCOPED_TRACE(std::string(leg.room) + " to " + leg.gate);
        ASSERT_EQ(h.engine().currentRoom(), leg.room);
        GameObject* gate = h.engine().scene().findAny(leg.gate);
        ASSERT_NE(gate, nullptr) << leg.room << " has no " << leg.gate;
        ASSERT_TRUE(walker.cross(leg.steps, gate->position().x)) << "did not get through: " << where(h.engine());
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    SCOPED_TRACE("home");
    ASSERT_TRUE(walker.cross(kHome, std::nullopt));
    walker.stand(kSettle);
}

// The hero is home: scene_0, standing where the game started it, and every
// gate has been used.
void checkHome(Harness& h, const Watcher& w) {
    EXPECT_EQ(w.legsDone(), journey().size());
    EXPECT_EQ(h.engine().currentRoom(), "scene_0");
    GameObject* me = hero(h.engine());
    ASSERT_NE(me, nullptr);
    EXPECT_NEAR(me->position().x, kStart.x, 2.f) << where(h.engine());
    EXPECT_NEAR(me->position().y, kStart.y, 1.f) << where(h.engine());
    EXPECT_TRUE(me->get<PlayerMovement>()->standing);
    w.checkEveryGateUsed();
}

Harness::Options quietOptions() { return Harness::Options{"", "", 0x5eed}; }

// The journey's script for each device.
struct Script {
    walk::Device device;
    const char* file;
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.file; }

class JourneyScript : public ::testing::TestWithParam<Script> {};

}  // namespace

// A new game from the boot menu, through the intro into scene_0, then the
// journey on foot and home.
TEST(JourneyWalk, ANewGameWalksThroughEveryGateAndHome) {
    Harness h(quietOptions(), registerGameTypes);
    h.engine().log().quiet = true;
    ASSERT_TRUE(h.loadRoom("scene_boot"));
    h.step(70);
    auto press = [&](const char* key) {
        h.input().keys = {key};
        h.step(1);
        h.input().keys.clear();
        h.step(1);
    };
    press("down");    // selects "Continue"
    press("down");    // "New game"
    press("return");
    // The two intro rooms' dialogs, read with Space, lead down into scene_0.
    for (int f = 0; f < 1800 && h.engine().currentRoom() != "scene_0"; f += 10) {
        press("space");
        h.step(8);
    }
    ASSERT_EQ(h.engine().currentRoom(), "scene_0");
    EXPECT_EQ(h.engine().prefs().getInt("roomId", -1), 0);

    Watcher w(h.engine());
    walk::Walker walker(h);
    walker.afterFrame = [&] { w.afterFrame(); };
    ASSERT_NO_FATAL_FAILURE(walkJourney(h, walker));
    checkHome(h, w);
}

// The journey as an input script, run the way `emberwhip --headless --room
// scene_0 --input tests/data/journey.txt` runs it (with `--touch` for touch),
// ends home as well, on every device.
TEST_P(JourneyScript, EndsHome) {
    const Script& script = GetParam();
    if (walk::recordingAsked()) {
        Harness h(walk::options(script.device), registerGameTypes);
        h.engine().log().quiet = true;
        ASSERT_TRUE(h.loadRoom("scene_0"));
        Watcher w(h.engine());
        walk::Walker walker(h, script.device);
        walker.afterFrame = [&] { w.afterFrame(); };
        ASSERT_NO_FATAL_FAILURE(walkJourney(h, walker));
        checkHome(h, w);
        ASSERT_TRUE(walk::writeRecording(script.file, "scene_0",
                                         "# The hero's journey through every gate of the catacomb test rooms and home\n"
                                         "# (tests/journey_walk_test.cpp records it)" +
                                             walk::playedBy(script.device) + ". Run it from scene_0:\n",
                                         "# It ends in scene_0 with the hero standing at (104, 64).\n", walker))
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
    checkHome(h, w);
}

INSTANTIATE_TEST_SUITE_P(Devices, JourneyScript,
                         ::testing::Values(Script{walk::Device::Keys, "journey.txt"},
                                           Script{walk::Device::Pad, "journey_pad.txt"},
                                           Script{walk::Device::Touch, "journey_touch.txt"}),
                         [](const ::testing::TestParamInfo<Script>& p) { return walk::deviceName(p.param.device); });
