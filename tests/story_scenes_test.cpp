// The scripted story rooms of the first half, driven through their room data:
// the dialog a second in, once per save game; the closing setting its flag
// and moving on through the fade after its delay; the puppet monk that room 9
// warps to until it is seen; and a new game from the title through both intro
// rooms down into scene_0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/ui.h"
#include "scenery/SimpleMovementBreaker.h"
#include "state/HeroVariables.h"
#include "tests/story_lab.h"
#include "tests/story_seen.h"
#include "tests/walker.h"

using namespace ew;
using namespace ew::game;
using test::Device;
using test::StoryLab;

namespace {

bool asked(StoryLab& s, const std::string& room) {
    for (const std::string& l : s.engine().log().lines())
        if (l.find("\"" + room + "\"") != std::string::npos) return true;
    return false;
}

}  // namespace

// Each scene shows its dialog a second after it starts; the closing sets the
// scene's flag, waits its delay (0.4 s for the intros, 1 s for the puppets),
// and the fade loads the next room a second later. Seen once, a scene shows
// nothing and stays.
TEST(StoryScene, EachSceneShowsItsDialogOnceAndMovesOnAfterItsDelay) {
    using HV = HeroVariables;
    struct Case {
        const char* room;
        bool HV::*flag;
        double delay;
        const char* next;
        bool nextBuilt;
    } cases[] = {{"scene_intro_cutscene", &HV::cutscene_intro, 0.4, "scene_intro_second_cutscene", true},
                 {"scene_intro_second_cutscene", &HV::cutscene_intro_sec, 0.4, "scene_0", true},
                 {"scene_9_cutscene", &HV::cutscene_puppet_monk, 1.0, "scene_9", true},
                 {"scene_57_cutscene", &HV::cutscene_puppet_evilcat, 1.0, "scene_57", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        StoryLab s;
        ASSERT_TRUE(s.h.loadRoom(c.room));
        const int shownAfter = s.until([&] { return s.shown(); }, 90);
        EXPECT_GE(shownAfter, 59);
        EXPECT_LE(shownAfter, 62);
        s.h.step(60);
        for (int i = 0; i < 20 && s.shown(); ++i) s.press(Device::Space);
        ASSERT_FALSE(s.shown());
        EXPECT_TRUE(s.state().*c.flag);
        const int want = int((c.delay + 1.0) * 60 + 0.5);
        if (c.nextBuilt) {
            const int took = s.until([&] { return s.room() == c.next; }, want + 30);
            EXPECT_NEAR(took, want, 3) << "frames from the closing to " << c.next;
        } else {
            s.h.step(want + 3);
            EXPECT_TRUE(asked(s, c.next)) << "the log names " << c.next;
            EXPECT_EQ(s.room(), c.room) << "a room the game does not have yet leaves the scene where it is";
            EXPECT_FALSE(s.at("LocalFadeCanvas/panel")->activeSelf()) << "and not on a dark screen";
        }

        // Seen: the scene again shows nothing and stays.
        ASSERT_TRUE(s.h.loadRoom(c.room));
        s.h.step(240);
        EXPECT_FALSE(s.shown());
        EXPECT_EQ(s.room(), c.room);
    }
}

// From the bonfire chapel through its east door: the puppet hall warps to the
// puppet monk at once; the puppet hangs still until the dialog is closed,
// then dances off before the fade, and the hall comes back with the hero at
// the door he came through. From then on the hall is the hall.
TEST(StoryScene, ThePuppetHallWarpsToThePuppetMonkUntilItIsSeenThenReturns) {
    StoryLab s;
    ASSERT_TRUE(s.h.loadRoom("scene_8"));
    test::storySeen(s.engine());
    s.state().cutscene_puppet_monk = false;
    s.h.step(70);
    GameObject* gate = s.engine().scene().findAny("gate_right");
    s.engine().scene().find("Hero")->setPosition(Vec2{gate->position().x, gate->position().y - 20});
    ASSERT_GT(s.until([&] { return s.room() == "scene_9_cutscene"; }, 90), 0);

    GameObject* puppet = s.engine().scene().find("PuppetBoss");
    ASSERT_NE(puppet, nullptr);
    const float x = puppet->position().x;
    ASSERT_GT(s.until([&] { return s.shown(); }, 90), 0);
    s.h.step(60);
    EXPECT_FLOAT_EQ(puppet->position().x, x) << "held on its strings while the dialog is up";
    for (int i = 0; i < 20 && s.shown(); ++i) s.press(Device::Space);
    ASSERT_FALSE(s.shown());
    EXPECT_TRUE(s.state().cutscene_puppet_monk);
    EXPECT_FALSE(puppet->get<SimpleMovementBreaker>()->stopMovement);
    s.h.step(30);
    EXPECT_GT(puppet->position().x, x + 10) << "it leaves its stage before the fade";

    ASSERT_GT(s.until([&] { return s.room() == "scene_9"; }, 120), 0);
    s.h.step(30);
    EXPECT_EQ(s.room(), "scene_9") << "seen: no second warp";
    GameObject* hero = s.engine().scene().find("Hero");
    GameObject* entry = s.engine().scene().findAny("negative");
    ASSERT_NE(hero, nullptr);
    EXPECT_NEAR(hero->position().x, entry->position().x, 0.5f) << "back by the door from the chapel";
    EXPECT_FALSE(s.held());
}

// New game on the title: the road to the catacombs, the catacomb gate, then
// scene_0 with the hero where its room data puts him and the first room
// dialog on its way.
TEST(StoryScene, ANewGameRunsTheTitleBothIntrosAndScene0) {
    StoryLab s;
    ASSERT_TRUE(s.h.loadRoom("scene_enter_double"));
    s.h.step(70);
    s.at("Menu/newGameBtn")->get<UIButton>()->click();
    ASSERT_GT(s.until([&] { return s.room() == "scene_intro_cutscene"; }, 90), 0);
    ASSERT_TRUE(s.readAll());
    EXPECT_TRUE(s.state().cutscene_intro);
    ASSERT_GT(s.until([&] { return s.room() == "scene_intro_second_cutscene"; }, 120), 0);
    ASSERT_TRUE(s.readAll());
    EXPECT_TRUE(s.state().cutscene_intro_sec);
    ASSERT_GT(s.until([&] { return s.room() == "scene_0"; }, 120), 0);
    s.h.step(30);
    GameObject* hero = s.engine().scene().find("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_NEAR(hero->position().x, 104, 1);
    EXPECT_NEAR(hero->position().y, 64, 1);
    EXPECT_TRUE(s.held()) << "the first room's dialog holds the hero";
    EXPECT_GT(s.until([&] { return s.shown(); }, 60), 0);
}

// A new game played from the title to the whip, kept as an input script,
// tests/data/new_game.txt:
//   emberwhip --headless --room scene_enter_double --input tests/data/new_game.txt --frames N --dump out.json
// (N is in the script's first lines): New game, both intro rooms read with
// Space, the dialogs of scene_0 and scene_1 read with the jump button on the
// way east, and the whip taken from its chest in scene_3. After a change to
// these rooms, their words or the hero's tuning, record it again: run
// StoryScene.TheNewGameScriptReadsTheStoryAndTakesTheWhip with
// EMBERWHIP_NEW_GAME_OUT set to the script's path.
namespace {

void checkAtTheWhip(StoryLab& s) {
    ASSERT_EQ(s.room(), "scene_3");
    HeroVariables& hv = s.state();
    EXPECT_TRUE(hv.cutscene_intro && hv.cutscene_intro_sec && hv.cutscene_0 && hv.cutscene_1);
    EXPECT_TRUE(hv.whipActive);
    EXPECT_EQ(hv.inventory, "whip");
    EXPECT_FALSE(s.held());
}

}  // namespace

TEST(StoryScene, TheNewGameScriptReadsTheStoryAndTakesTheWhip) {
    using walk::Move;
    if (const char* out = std::getenv("EMBERWHIP_NEW_GAME_OUT")) {
        StoryLab s;
        ASSERT_TRUE(s.h.loadRoom("scene_enter_double"));
        std::ostringstream lines;
        s.h.step(70);
        lines << s.h.frame() << " call Menu/newGameBtn Click\n";
        s.at("Menu/newGameBtn")->get<UIButton>()->click();
        // The intro rooms: Space every ten frames until the catacombs.
        while (s.room() != "scene_0" && s.h.frame() < 3000) {
            s.h.input().keys = {"space"};
            lines << s.h.frame() << " key:space 1\n";
            s.h.step(1);
            s.h.input().keys.clear();
            lines << s.h.frame() << " key:space 0\n";
            s.h.step(9);
        }
        ASSERT_EQ(s.room(), "scene_0");
        const int origin = s.h.frame();
        walk::Walker walker(s.h);
        ASSERT_TRUE(walker.through({}, "gate_right"));
        ASSERT_TRUE(walker.through({{Move::Jump, 190}}, "gate_right"));
        ASSERT_TRUE(walker.through({{Move::Jump, 306}, {Move::Jump, 402}, {Move::Jump, 498}, {Move::Jump, 594}}, "gate_right"));
        ASSERT_TRUE(walker.cross({{Move::Use, s.engine().scene().find("Chest")->position().x}}, std::nullopt));
        walker.stand(walk::kSettle);
        checkAtTheWhip(s);
        std::istringstream walked(walker.script());
        for (std::string line; std::getline(walked, line);) {
            const size_t sp = line.find(' ');
            lines << origin + std::stoi(line.substr(0, sp)) << line.substr(sp) << "\n";
        }
        std::ofstream f(out);
        f << "# A new game from the title to the whip: New game, both intro rooms read with Space, the dialogs\n"
             "# of scene_0 and scene_1 read with the jump button on the way east, and the whip taken in scene_3\n"
             "# (tests/story_scenes_test.cpp records it). Run it from the title:\n"
          << "#   emberwhip --headless --room scene_enter_double --input tests/data/new_game.txt --frames " << s.h.frame()
          << " --dump out.json\n"
          << "# It ends in scene_3 with the whip owned.\n# frame  name        value\n"
          << lines.str();
        ASSERT_TRUE(f.good()) << out;
        return;
    }
    auto recording = walk::readRecording("new_game.txt");
    ASSERT_TRUE(recording);
    StoryLab s;
    s.h.setScript(std::move(recording->events));
    ASSERT_TRUE(s.h.loadRoom("scene_enter_double"));
    s.h.step(recording->frames);
    checkAtTheWhip(s);
}
