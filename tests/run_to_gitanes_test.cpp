// The long run: a new game in scene_0 played on to the gitanes gate. The
// catacomb run (the whip, the map, the ring) leads into the sewer outfall;
// from there east through the sluice gallery and down the drowned stair into
// the east catacombs, fighting what comes, to the bonfire chapel, whose bonfire
// opens the way to the puppet hall and its lift; in the cloister a save, the
// ossuary's heart potion, and the monk beaten by his bot; then up the calm
// chamber's stair into the passage.
//
// The run is built in stages, each kept as an input script from scene_0 and
// replayed by a test, every one a longer piece of the same run:
//   tests/data/run_to_monk.txt       ends in the calm chamber (scene_17), the monk beaten
// (the command line that plays each is in its first lines). After a change to
// these rooms, the hero's tuning or the bots, record them again:
//   EMBERWHIP_RECORD=1 build/emberwhip_tests --gtest_filter='RunToGitanes.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "state/HeroVariables.h"
#include "tests/boss_bots.h"
#include "tests/catacomb_run.h"
#include "tests/walker.h"

using namespace ew;
using namespace ew::game;

namespace {

using walk::Leg;
using walk::Move;
using walk::Step;
using walk::hero;
using walk::where;

HeroVariables* state(Engine& e) {
    GameObject* o = e.scene().find("HeroVariables");
    return o ? o->get<HeroVariables>() : nullptr;
}

// A piece of the run: a room crossed by the walker, fighting on its way (the
// catacomb run's own legs whip by hand); a scene watched (a dialog read) until
// `leg.next` opens; or a boss fight played by its bot from `leg.room` until the
// calm room `leg.next` stands.
enum class Kind { Walk, Watch, Fight };
struct Part {
    Kind kind;
    Leg leg;
    void (*bot)(bots::Player&) = nullptr;
};

// Jump points are aimed at the edges named in the comments (x ranges, tops).
const std::vector<Part>& parts() {
    static const std::vector<Part> all = [] {
        std::vector<Part> p;
        for (const Leg& l : walk::catacombRun()) p.push_back({Kind::Walk, l});
        const std::vector<Part> on = {
            // The outfall: its wall 384..432 (112), the channel 480..576, the sluice step 624..720 (96).
            {Kind::Walk, {"scene_12", {{Move::Use, 232}, {Move::Wait, 232, 100}, {Move::Jump, 360}, {Move::Jump, 556}, {Move::Jump, 600}}, "gate_right", "scene_13", "negative"}},
            {Kind::Walk, {"scene_13", {{Move::Jump, 246}, {Move::Jump, 534}, {Move::Jump, 790}}, "gate_right", "scene_14", "negative"}},
            // Down the drowned stair's shaft into the collapsed stair.
            {Kind::Walk, {"scene_14", {}, "shaft_down", "scene_4", "altposX"}},
            // Down the broken stair from its landing, tread by tread, over the two gaps where treads
            // fell (288..320 and 464..496), off the lowest tread 544..592 (128) onto the plinth and east.
            {Kind::Walk, {"scene_4", {{Move::Jump, 282}, {Move::Jump, 458}}, "gate_right", "scene_5", "negative"}},
            // Pit 448..480, the raised middle 624..784 (top 96), pit 880..912.
            {Kind::Walk, {"scene_5", {{Move::Jump, 436}, {Move::Jump, 604}, {Move::Jump, 866}}, "gate_right", "scene_6", "negative"}},
            // The step 496..544 (112) and the east shelf 544..688 (160).
            {Kind::Walk, {"scene_6", {{Move::Jump, 482}, {Move::Jump, 532}}, "gate_right", "scene_7", "negative"}},
            // Over the bone altar: 240..272 (96), 272..336 (144), 336..368 (96).
            {Kind::Walk, {"scene_7", {{Move::Jump, 226}, {Move::Jump, 262}}, "gate_right", "scene_8", "negative"}},
            // Bonfire 1 lit (592; it saves the game as the statue beside it does): its gate scene opens the east door.
            {Kind::Walk, {"scene_8", {{Move::Use, 592}, {Move::Wait, 592, 600}}, nullptr, "scene_gate_1", nullptr}},
            {Kind::Watch, {"scene_gate_1", {}, nullptr, "scene_8", "negative"}},
            // Back from it by the statue (480): a save, then up the apse's dais 640..800 (96) and through
            // the opened door; the puppet monk's scene read.
            {Kind::Walk, {"scene_8", {{Move::Use, 480}, {Move::Wait, 480, 100}, {Move::Jump, 622}}, "gate_right", "scene_9_cutscene", nullptr}},
            {Kind::Watch, {"scene_9_cutscene", {}, nullptr, "scene_9", "negative"}},
            // Up the stage's step 352..384 (80) and the stage 384..640 (112), off its east end and onto
            // the lift on the floor at 704..752, up to the cloister's lift gallery.
            {Kind::Walk, {"scene_9", {{Move::Jump, 338}, {Move::Jump, 370}, {Move::Use, 728}, {Move::Wait, 728, 900}}, nullptr, "scene_18", nullptr}},
            // Off the gallery 800..1088 (256) west of its ledges, down to the floor and east; the ossuary: the sunken nave 352..560 (floor 32),
            // its step 560..592 (64) and the bone altar 592..768 (96) with the chest at 704.
            {Kind::Walk, {"scene_18", {{Move::Drop, 780}}, "gate_right", "scene_19", "negative"}},
            {Kind::Walk, {"scene_19", {{Move::Jump, 540}, {Move::Jump, 578}, {Move::Use, 704}, {Move::Jump, 372}}, "gate_left", "scene_18", "positive"}},
            // West over the shaft 448..480 to the statue (216): a save before the monk.
            {Kind::Walk, {"scene_18", {{Move::Jump, 504}, {Move::Use, 216}, {Move::Wait, 216, 100}}, nullptr, "scene_18", nullptr}},
            {Kind::Fight, {"scene_18", {}, nullptr, "scene_17", nullptr}, bots::monkBot},
            // The calm chamber: the ledges 224..304 and 336..416 (tops 112 to 304) up the stair to the
            // shelf 32..192 (352) with the door to scene_27.
            {Kind::Walk, {"scene_17", {{Move::Use, 600}, {Move::Wait, 600, 100}, {Move::Jump, 336}, {Move::Jump, 302}, {Move::Jump, 340},
                           {Move::Jump, 302}, {Move::Jump, 340}, {Move::Jump, 226}, {Move::Walk, 120}},
                          "gate_up", "scene_27", "negative"}},
        };
        p.insert(p.end(), on.begin(), on.end());
        return p;
    }();
    return all;
}

// A stage of the run: its script, the part it ends with (the room left and the room it
// leads to), and what must hold at its end.
struct Stage {
    const char* file;
    const char* lastRoom;
    const char* lastNext;
    const char* about;
    const char* ending;
    void (*check)(Harness&);
};

void checkMonkBeaten(Harness& h) {
    EXPECT_EQ(h.engine().currentRoom(), "scene_17");
    HeroVariables* hv = state(h.engine());
    ASSERT_NE(hv, nullptr);
    EXPECT_TRUE(hv->whipActive);
    EXPECT_TRUE(hv->mapCatacombsActive);
    EXPECT_TRUE(hv->doubleJumpActive);
    EXPECT_TRUE(hv->potionLvlOneActive);
    EXPECT_TRUE(hv->door_trig_1);
    EXPECT_TRUE(hv->bossMonkDefeated);
    EXPECT_FALSE(hv->death);
    EXPECT_GT(hv->hearts, 0);
    // The calm chamber's statue saved the game there, the monk's defeat with it.
    EXPECT_EQ(h.engine().prefs().getString("roomname"), "scene_17");
    EXPECT_EQ(h.engine().prefs().getInt("bossMonk"), 1);
}

const Stage kStages[] = {
    {"run_to_monk.txt", "scene_17", "scene_27",
     "# A new game played to the monk's defeat (tests/run_to_gitanes_test.cpp records it): the catacomb\n"
     "# run (the whip, the map, the ring) into the sewers, east through the sluice gallery and down the\n"
     "# drowned stair into the east catacombs, whipping what comes, to the bonfire chapel (a save, bonfire 1\n"
     "# lit), the puppet hall's lift, the ossuary's heart potion, a save in the cloister, the monk beaten by\n"
     "# his bot, a save in the calm chamber and up its stair to the door to the passage. Run it from scene_0:\n",
     "# It ends in scene_17 at the door up to scene_27, the monk beaten, bonfire 1 lit, heart potion 1 taken.\n",
     checkMonkBeaten},
};

// How many parts a stage plays.
size_t stageEnd(const Stage& s) {
    for (size_t i = 0; i < parts().size(); ++i)
        if (std::string(parts()[i].leg.room) == s.lastRoom && parts()[i].leg.next && std::string(parts()[i].leg.next) == s.lastNext)
            return i + 1;
    ADD_FAILURE() << s.file << ": no part from " << s.lastRoom << " to " << s.lastNext;
    return 0;
}

Harness::Options options() { return Harness::Options{"", "", 0x5eed}; }

// What the run saw: every room that opened, and the hero's health.
struct Log {
    std::vector<std::string> rooms;
    int lowest = 99;
    void afterFrame(Engine& e) {
        if (rooms.empty() || rooms.back() != e.currentRoom()) rooms.push_back(e.currentRoom());
        if (HeroVariables* hv = state(e)) lowest = std::min(lowest, hv->hearts);
    }
};

// The rooms a stage opens, in order.
std::vector<std::string> expectedRooms(Harness& h, size_t end) {
    std::vector<std::string> r{"scene_0"};
    for (size_t i = 0; i < end; ++i) {
        const Leg& l = parts()[i].leg;
        if (parts()[i].kind == Kind::Fight) {
            // Through the chamber's warp into the arena, and the calm room after the chain.
            r.insert(r.end(), {"scene_17_bossfight", "scene_boss_monk"});
        }
        if (l.next && r.back() != l.next && walk::roomBuilt(h, l.next)) r.push_back(l.next);
    }
    return r;
}

// Plays the parts [0, end) and returns the script of it all, in frame order.
std::string play(Harness& h, size_t end, Log& log) {
    walk::Walker walker(h);
    walker.afterFrame = [&] { log.afterFrame(h.engine()); };
    bots::Player player(h);
    auto stepBot = [&] {
        h.step(1);
        log.afterFrame(h.engine());
    };
    for (size_t i = 0; i < end && !::testing::Test::HasFatalFailure(); ++i) {
        const Part& part = parts()[i];
        const Leg& leg = part.leg;
        SCOPED_TRACE(std::string("part ") + std::to_string(i) + ": " + leg.room + " to " + (leg.next ? leg.next : "-"));
        EXPECT_EQ(h.engine().currentRoom(), leg.room) << where(h.engine());
        if (h.engine().currentRoom() != leg.room) return "";
        walker.fights = i >= walk::catacombRun().size();
        switch (part.kind) {
            case Kind::Walk:
                if (!leg.gate) {
                    EXPECT_TRUE(walker.cross(leg.steps, std::nullopt)) << where(h.engine());
                } else if (!walk::roomBuilt(h, leg.next)) {
                    EXPECT_TRUE(walker.intoShut(leg.steps, leg.gate)) << where(h.engine());
                } else {
                    EXPECT_TRUE(walker.through(leg.steps, leg.gate)) << where(h.engine());
                    if (leg.entry && h.engine().currentRoom() == leg.next) {
                        GameObject* entry = h.engine().scene().findAny(leg.entry);
                        GameObject* me = hero(h.engine());
                        EXPECT_TRUE(entry && me) << leg.next << " " << leg.entry;
                        if (entry && me) {
                            EXPECT_NEAR(me->position().x, entry->position().x, 1.f) << where(h.engine());
                        }
                    }
                }
                break;
            case Kind::Watch:
                // The scene's pages turned with the jump button, a press every 24 frames.
                for (int f = 0; f < 60 * 60 && h.engine().currentRoom() != leg.next; ++f) {
                    player.bot.jump(f % 24 == 23);
                    stepBot();
                }
                player.bot.jump(false);
                break;
            case Kind::Fight: {
                HeroVariables* hv = nullptr;
                for (int f = 0; f < 60 * 180; ++f) {
                    hv = state(h.engine());
                    if (h.engine().currentRoom() == leg.next && hv && hv->bossMonkDefeated) break;
                    if (player.tick() && hv) part.bot(player);
                    stepBot();
                }
                player.bot.axis(0);
                player.bot.jump(false);
                player.bot.whip(false);
                stepBot();
                break;
            }
        }
        if (::testing::Test::HasFailure()) {
            HeroVariables* hv = state(h.engine());
            ADD_FAILURE() << "stopped at frame " << h.frame() << " in " << where(h.engine()) << ", hearts "
                          << (hv ? hv->hearts : -1) << (hv && hv->death ? ", dead" : "");
            return "";
        }
        if (leg.next && walk::roomBuilt(h, leg.next)) {
            EXPECT_EQ(h.engine().currentRoom(), leg.next) << where(h.engine());
        }
    }
    walker.stand(walk::kSettle);
    // The walker's presses and the bot's, in the order they came.
    std::vector<std::pair<int, std::string>> lines;
    for (const std::string& s : {walker.script(), player.bot.script()}) {
        std::istringstream in(s);
        for (std::string l; std::getline(in, l);) lines.emplace_back(std::atoi(l.c_str()), l);
    }
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& [f, l] : lines) out += l + "\n";
    return out;
}

void report(const char* file, Harness& h, const Log& log) {
    HeroVariables* hv = state(h.engine());
    std::cout << "  " << file << ": " << h.frame() << " frames (" << h.frame() / 60 << " s), " << log.rooms.size()
              << " rooms opened, ends in " << where(h.engine()) << ", hero at " << (hv ? hv->hearts : 0) << " of "
              << (hv ? hv->totalHearts : 0) << " half hearts (lowest " << log.lowest << ")\n";
}

void runStage(const Stage& s) {
    if (walk::recordingAsked()) {
        Harness h(options(), registerGameTypes);
        h.engine().log().quiet = true;
        ASSERT_TRUE(h.loadRoom("scene_0"));
        Log log;
        const size_t end = stageEnd(s);
        const std::string script = play(h, end, log);
        ASSERT_FALSE(::testing::Test::HasFailure());
        s.check(h);
        ASSERT_FALSE(::testing::Test::HasFailure());
        EXPECT_EQ(log.rooms, expectedRooms(h, end));
        std::ofstream f(std::string(EMBERWHIP_SOURCE_DIR) + "/tests/data/" + s.file);
        f << s.about << "#   emberwhip --headless --room scene_0 --input tests/data/" << s.file << " --frames " << h.frame()
          << " --dump out.json\n"
          << s.ending << "# frame  name        value\n"
          << script;
        ASSERT_TRUE(f.good());
        report(s.file, h, log);
    }
    // The script played from a new game, as `emberwhip --headless --room scene_0 --input` plays it.
    auto rec = walk::readRecording(s.file);
    ASSERT_TRUE(rec);
    Harness h(options(), registerGameTypes);
    h.engine().log().quiet = true;
    h.setScript(std::move(rec->events));
    ASSERT_TRUE(h.loadRoom("scene_0"));
    Log log;
    for (int f = 0; f < rec->frames; ++f) {
        h.step(1);
        log.afterFrame(h.engine());
    }
    s.check(h);
    EXPECT_EQ(log.rooms, expectedRooms(h, stageEnd(s)));
    report(s.file, h, log);
}

}  // namespace

TEST(RunToGitanes, ANewGameBeatsTheMonk) { runStage(kStages[0]); }
