// The long run: a new game in scene_0 played on to the gitanes gate. The
// catacomb run (the whip, the map, the ring) leads into the sewer outfall;
// from there east through the sluice gallery and down the drowned stair into
// the east catacombs, fighting what comes, to the bonfire chapel, whose bonfire
// opens the way to the puppet hall and its lift; in the cloister a save, the
// ossuary's heart potion, and the monk beaten by his bot; then up the calm
// chamber's stair into the passage: its map, the green key, the fire gem; up
// through the grate into the deep sewers for the blue key, east to the spider
// beaten by her bot, and up the calm lair's ledges with the ring's jumps to
// the gitanes gate.
//
// The run is built in stages, each kept as an input script from scene_0 and
// replayed by a test, every one a longer piece of the same run:
//   tests/data/run_to_monk.txt       ends in the stair of penitents (scene_27), the monk beaten
//   tests/data/run_to_blue_key.txt   ends in the drain of whispers (scene_33), the fire gem and the blue key taken
//   tests/data/run_to_spider.txt     ends in the calm lair (scene_37), the spider beaten
//   tests/data/run_to_gitanes.txt    ends in the gitanes gate (scene_47), up the calm lair's ledges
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
using walk::state;

// A piece of the run: a room crossed by the walker, fighting on its way (the
// catacomb run's own legs whip by hand); a scene watched (a dialog read) until
// `leg.next` opens; or a boss fight played by its bot from `leg.room` until the
// calm room `leg.next` stands.
enum class Kind { Walk, Watch, Fight };
struct Part {
    Kind kind;
    Leg leg;
    void (*bot)(bots::Player&) = nullptr;
    bool HeroVariables::*beaten = &HeroVariables::bossMonkDefeated;  // the fight's end
    bool fights = true;  // whether the walker fights on its way (else it runs past)
};

// Ways walked more than once.
const std::vector<Step> kPenitents = {{Move::Jump, 148}, {Move::Jump, 244}, {Move::Jump, 308}, {Move::Jump, 372},
                                      {Move::Jump, 436}, {Move::Jump, 564}, {Move::Jump, 628}};
// The long passage west: the drain 768..800, the step 400..448 (112), the drain 288..320.
const std::vector<Step> kLongWest = {{Move::Jump, 810}, {Move::Jump, 460}, {Move::Jump, 330}};
// The fallen arcade west: the fallen pillar, and off the steps over the knives' reach.
const std::vector<Step> kArcadeWest = {{Move::Jump, 622}, {Move::Jump, 476}, {Move::Jump, 284}};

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
            // The passage. The stair of penitents: over the stairwell and up the steps 256.. (112),
            // 320.. (160), 384.. (208), 448..576 (256), 576.. (304) to the landing 640..720 (352).
            {Kind::Walk, {"scene_27", kPenitents, "gate_right", "scene_28", "negative"}},
            // The lamp passage: up the stone 352..432 (112), the plank 432..512 (160) and the shelf
            // 512..608 (208) to the passage map (576).
            {Kind::Walk, {"scene_28", {{Move::Jump, 338}, {Move::Jump, 420}, {Move::Jump, 500}, {Move::Use, 576}}, "gate_right", "scene_29", "negative"}},
            // The ember hall's dialog tells of the gem above, behind the green lock: west for the key.
            {Kind::Walk, {"scene_29", {}, "gate_left", "scene_28", "positive"}},
            {Kind::Walk, {"scene_28", {{Move::Jump, 446}}, "gate_left", "scene_27", "positive"}},
            {Kind::Walk, {"scene_27", {{Move::Walk, 262}, {Move::Jump, 206}}, "gate_left", "scene_26", "positive"}},
            {Kind::Walk, {"scene_26", kLongWest, "gate_left", "scene_25", "positive"}},
            {Kind::Walk, {"scene_25", kArcadeWest, "gate_left", "scene_24", "positive"}},
            // The west passage: the stone 656..736 (112), the plank walks 544..640 (160), 656..752 (208),
            // 544..640 (256) onto the gallery 304..544 (256) with the green key (440); back east off the
            // last plank walk and over the stone.
            {Kind::Walk, {"scene_24", {{Move::Jump, 760}, {Move::Jump, 660}, {Move::Jump, 634}, {Move::Jump, 664}, {Move::Use, 440},
                                        {Move::Walk, 560}, {Move::Drop, 648}, {Move::Jump, 644}},
                          "gate_right", "scene_25", "negative"}},
            // The fallen arcade off the steps over the knives' reach, over the fallen pillar 576..608 (96);
            // the long passage's drains 288..320 and 768..800 and its step 400..448 (112).
            {Kind::Walk, {"scene_25", {{Move::Jump, 244}, {Move::Jump, 436}, {Move::Jump, 562}}, "gate_right", "scene_26", "negative"}},
            {Kind::Walk, {"scene_26", {{Move::Jump, 278}, {Move::Jump, 388}, {Move::Jump, 758}}, "gate_right", "scene_27", "negative"}},
            {Kind::Walk, {"scene_27", kPenitents, "gate_right", "scene_28", "negative"}},
            {Kind::Walk, {"scene_28", {{Move::Jump, 338}}, "gate_right", "scene_29", "negative"}},
            // The ember hall with the key: up the stone 224..320 (112), the planks 320..416 (160) and
            // 416..512 (208) to the shelf (256), through the lock at 576 and up the step 640..704 (304).
            {Kind::Walk, {"scene_29", {{Move::Jump, 212}, {Move::Jump, 308}, {Move::Jump, 404}, {Move::Jump, 500}, {Move::Jump, 628}},
                          "gate_up", "scene_39", "negative"}},
            // The ember shrine: onto the altar 400..464 (112) for the fire gem, a save at its statue, and
            // down the stairwell 64..96.
            {Kind::Walk, {"scene_39", {{Move::Jump, 388}, {Move::Use, 432}, {Move::Use, 232}, {Move::Wait, 232, 100}}, "stair_down", "scene_29", "altposX"}},
            {Kind::Walk, {"scene_29", {{Move::Walk, 610}, {Move::Drop, 500}, {Move::Drop, 410}, {Move::Jump, 330}, {Move::Drop, 200}},
                          "gate_left", "scene_28", "positive"}},
            {Kind::Walk, {"scene_28", {{Move::Jump, 446}}, "gate_left", "scene_27", "positive"}},
            {Kind::Walk, {"scene_27", {{Move::Walk, 262}, {Move::Jump, 206}}, "gate_left", "scene_26", "positive"}},
            {Kind::Walk, {"scene_26", kLongWest, "gate_left", "scene_25", "positive"}},
            {Kind::Walk, {"scene_25", kArcadeWest, "gate_left", "scene_24", "positive"}},
            // The deep sewers: up the west passage again to the step 304..368 (304) and the ledge
            // 112..304 (352), two blows at the red stone 208..240, and a jump up into the grate at 160.
            {Kind::Walk, {"scene_24", {{Move::Jump, 760}, {Move::Jump, 660}, {Move::Jump, 634}, {Move::Jump, 664}, {Move::Jump, 384},
                                        {Move::Jump, 318}, {Move::Whip, 258}, {Move::Whip, 256}, {Move::Jump, 166}},
                          "grate_up", "scene_34", "negative"}},
            // The grate chamber: up its step (292) to the statue (376), a save, and back west over the stone at 140.
            {Kind::Walk, {"scene_34", {{Move::Jump, 292}, {Move::Use, 376}, {Move::Wait, 376, 100}, {Move::Jump, 140}}, "gate_left", "scene_33", "positive"}},
            // The drain of whispers: the pits 640..672 and 464..496.
            {Kind::Walk, {"scene_33", {{Move::Jump, 682}, {Move::Jump, 506}}, "gate_left", "scene_32", "positive"}},
            // The old cistern: up the ledges 464..528 (112), 384..448 (160), 304..368 (208), 224..288
            // (256), 144..208 (304) to the shelf 32..128 (352) with the blue key (64), down and out.
            {Kind::Walk, {"scene_32", {{Move::Jump, 536}, {Move::Jump, 470}, {Move::Jump, 390}, {Move::Jump, 310}, {Move::Jump, 230},
                                        {Move::Jump, 150}, {Move::Use, 64}, {Move::Drop, 136}},
                          "gate_right", "scene_33", "negative"}},
            // Back east past the drain's bats at a run: they are not waited for.
            {Kind::Walk, {"scene_33", {{Move::Jump, 454}, {Move::Jump, 630}}, "gate_right", "scene_34", "negative"}, nullptr, &HeroVariables::bossMonkDefeated, false},
            {Kind::Walk, {"scene_34", {{Move::Jump, 292}}, "gate_right", "scene_35", "negative"}},
            // The sump: the stones 208..256 (96), 288..336 (112), 368..480 (112, the mandragora at 424,
            // jumped), 512..560 (112), 592..640 (96), 656..704 (80), the far floor, the dais from 832 (112).
            {Kind::Walk, {"scene_35", {{Move::Jump, 186}, {Move::Jump, 250}, {Move::Jump, 330}, {Move::Jump, 398}, {Move::Jump, 474},
                                        {Move::Jump, 554}, {Move::Jump, 634}, {Move::Jump, 820}},
                          "gate_right", "scene_36", "negative"}},
            // The threshold's statue: a save before the spider, whose bot goes on through the blue lock.
            {Kind::Walk, {"scene_36", {{Move::Use, 232}, {Move::Wait, 232, 100}}, nullptr, "scene_36", nullptr}},
            {Kind::Fight, {"scene_36", {}, nullptr, "scene_37", nullptr}, bots::spiderBot, &HeroVariables::bossSpiderDefeated},
            // The calm lair: a save at its statue, up onto the ledge 288..352 (112), with the ring's jump east
            // to 384..448 (176), west to 288..352 (224) and with the ring's jump onto 368..512 (304) under
            // the way up to the gitanes gate.
            {Kind::Walk, {"scene_37", {{Move::Use, 232}, {Move::Wait, 232, 100}, {Move::Jump, 264}, {Move::DoubleJump, 346}, {Move::Walk, 420},
                                        {Move::Jump, 392}, {Move::Walk, 310}, {Move::DoubleJump, 328}},
                          "gate_up", "scene_47", "negative"}},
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

// What the hero has found by the blue key, alive; the statue last used.
void checkFound(Harness& h, bool spider, const char* saved) {
    HeroVariables* hv = state(h.engine());
    ASSERT_NE(hv, nullptr);
    for (bool HeroVariables::*item : {&HeroVariables::whipActive, &HeroVariables::mapCatacombsActive, &HeroVariables::doubleJumpActive,
                                      &HeroVariables::potionLvlOneActive, &HeroVariables::door_trig_1, &HeroVariables::bossMonkDefeated,
                                      &HeroVariables::mapPassageActive, &HeroVariables::keyGreenUnlocked, &HeroVariables::spellActive,
                                      &HeroVariables::keyBlueActive})
        EXPECT_TRUE(hv->*item);
    EXPECT_EQ(hv->bossSpiderDefeated, spider);
    EXPECT_FALSE(hv->death);
    EXPECT_GT(hv->hearts, 0);
    EXPECT_EQ(h.engine().prefs().getString("roomname"), saved);
}
void checkBlueKey(Harness& h) { checkFound(h, false, "scene_34"); }
// The spider's defeat is in memory; the last save is the threshold's.
void checkSpiderBeaten(Harness& h) { checkFound(h, true, "scene_36"); }
// The calm lair's statue saved the game there, the spider's defeat with it.
void checkAtTheGitanesGate(Harness& h) { checkFound(h, true, "scene_37"); }

const Stage kStages[] = {
    {"run_to_monk.txt", "scene_17", "scene_27",
     "# A new game played to the monk's defeat (tests/run_to_gitanes_test.cpp records it): the catacomb\n"
     "# run (the whip, the map, the ring) into the sewers, east through the sluice gallery and down the\n"
     "# drowned stair into the east catacombs, whipping what comes, to the bonfire chapel (a save, bonfire 1\n"
     "# lit), the puppet hall's lift, the ossuary's heart potion, a save in the cloister, the monk beaten by\n"
     "# his bot, a save in the calm chamber and up its stair to the door to the passage. Run it from scene_0:\n",
     "# It ends in scene_17 at the door up to scene_27, the monk beaten, bonfire 1 lit, heart potion 1 taken.\n",
     checkMonkBeaten},
    {"run_to_blue_key.txt", "scene_32", "scene_33",
     "# A new game played to the blue key (tests/run_to_gitanes_test.cpp records it): the run to the monk\n"
     "# (run_to_monk.txt), then up the stair of penitents into the passage: the passage map (scene_28), west\n"
     "# to the green key (scene_24) and back east through the green lock to the fire gem (scene_39, a save),\n"
     "# west again and up through the grate into the deep sewers (red stone broken), and the blue key in the\n"
     "# old cistern (scene_32), a save at the grate chamber's statue on the way. Run it from scene_0:\n",
     "# It ends in scene_33 by its west door, the monk beaten, the green lock open, the fire gem and the blue key taken.\n",
     checkBlueKey},
    {"run_to_spider.txt", "scene_36", "scene_37",
     "# A new game played to the spider's defeat (tests/run_to_gitanes_test.cpp records it): the run to the\n"
     "# blue key (run_to_blue_key.txt), then back east at a run past the drain's bats, through the grate\n"
     "# chamber and the sump to the threshold's statue (a save), and the spider beaten by her bot. Run it\n"
     "# from scene_0:\n",
     "# It ends in the calm lair (scene_37), the monk and the spider beaten, every item of the way taken.\n",
     checkSpiderBeaten},
    {"run_to_gitanes.txt", "scene_37", "scene_47",
     "# A new game played to the gitanes gate (tests/run_to_gitanes_test.cpp records it): the run to the\n"
     "# monk (run_to_monk.txt), then up the stair of penitents into the passage: the passage map (scene_28),\n"
     "# west to the green key (scene_24) and back east through the green lock to the fire gem (scene_39, a\n"
     "# save), west again and up through the grate into the deep sewers (red stone broken), the blue key\n"
     "# (scene_32), east through the sump to the threshold's statue, the spider beaten by her bot, a save in\n"
     "# the calm lair and up its ledges to the gitanes gate. Run it from scene_0:\n",
     "# It ends in scene_47, the monk and the spider beaten, every item of the way taken.\n",
     checkAtTheGitanesGate},
};

// How many parts a stage plays.
size_t stageEnd(const Stage& s) {
    for (size_t i = 0; i < parts().size(); ++i)
        if (std::string(parts()[i].leg.room) == s.lastRoom && parts()[i].leg.next && std::string(parts()[i].leg.next) == s.lastNext)
            return i + 1;
    ADD_FAILURE() << s.file << ": no part from " << s.lastRoom << " to " << s.lastNext;
    return 0;
}

// A stage ends in the room its last door leads to, or in front of that door while the room is not built.
void checkEnd(Harness& h, const Stage& s) {
    EXPECT_EQ(h.engine().currentRoom(), walk::roomBuilt(h, s.lastNext) ? s.lastNext : s.lastRoom) << where(h.engine());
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
            // Through the warp into the arena, and the calm room after the chain.
            const std::string calm = l.next;
            r.insert(r.end(), {calm + "_bossfight", calm == "scene_17" ? "scene_boss_monk" : "scene_boss_spider"});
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
        walker.fights = part.fights && i >= walk::catacombRun().size();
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
                    if (h.engine().currentRoom() == leg.next && hv && hv->*part.beaten) break;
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
                          << (hv ? hv->hearts : -1) << (hv && hv->death ? ", dead" : "") << ", carrying "
                          << (hv ? hv->inventory : "");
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
        checkEnd(h, s);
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
    checkEnd(h, s);
    EXPECT_EQ(log.rooms, expectedRooms(h, stageEnd(s)));
    report(s.file, h, log);
}

}  // namespace

TEST(RunToGitanes, ANewGameBeatsTheMonk) { runStage(kStages[0]); }
TEST(RunToGitanes, ANewGameTakesTheBlueKey) { runStage(kStages[1]); }
TEST(RunToGitanes, ANewGameBeatsTheSpider) { runStage(kStages[2]); }
TEST(RunToGitanes, ANewGameReachesTheGitanesGate) { runStage(kStages[3]); }
