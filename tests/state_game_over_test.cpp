// The play UI's pause map and game-over screen: the map stops game time and
// hides the controls until it closes, showing the items found; restart resumes
// the last save (or starts a new game when there is none) and the main-menu
// button goes to the title; and a scripted death in scene_1, replayed from
// tests/data/death_restart.txt, ends back at the save with full hearts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "enemies_lab.h"
#include "hero/MobileBehavior.h"
#include "hero_lab.h"
#include "platform/headless/harness.h"
#include "platform/render/ui.h"
#include "state/RestartGame.h"
#include "state/gameOverBehavior.h"
#include "tests/walker.h"

using namespace ew;
using namespace ew::game;

namespace {

gameOverBehavior& canvasOf(Engine& e) { return *e.scene().findPath("Canvas")->get<gameOverBehavior>(); }

bool shown(Engine& e, const char* path) {
    GameObject* o = e.scene().findPath(path);
    return o && o->activeInHierarchy();
}

// Each way in opens the map and the same way closes it: time and the touch
// controls come back as they were. A finger that goes down and up within one
// frame on the map button opens the map, and is not also taken by the close
// button that comes up where it tapped.
TEST(PauseMap, OpeningStopsTimeAndHidesTheControlsAndClosingBringsThemBack) {
    struct Way {
        const char* name;
        bool key;  // a plain key; otherwise a pad button
        const char* input;
        bool tap = false;  // a finger down and up in one frame on the button
        const char* hint = "Tap the map button";  // how the map screen says to go back
    } ways[] = {{"map button", false, nullptr}, {"Tab", true, "tab", false, "Tab or M"}, {"M", true, "m", false, "Tab or M"},
                {"pad Back", false, "back", false, "Back:"}, {"a quick tap", false, nullptr, true}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        test::HeroLab lab(true);
        ASSERT_TRUE(lab.start({100, 0}));
        Engine& e = lab.engine();
        HeroVariables* hv = lab.state();
        hv->whipActive = true;
        hv->inventory = "whip,ring";
        lab.get<MobileBehavior>("Canvas")->showUIStuff();
        ASSERT_TRUE(shown(e, "Canvas/shootBtn"));
        auto press = [&] {
            if (way.tap) {
                GameObject* b = e.scene().findPath(canvasOf(e).map_active ? "Canvas/mapScreen/closeBtn" : "Canvas/mapBtn");
                const Rect r = b->get<UIRect>()->screenRect();
                ScriptEvent finger;
                finger.kind = ScriptEvent::Kind::Finger;
                finger.finger = 1;
                finger.point = {r.x + r.w / 2, r.y + r.h / 2};
                lab.h.apply(finger);
                finger.touch = ScriptEvent::Touch::Up;
                lab.h.apply(finger);
                lab.h.step(2);
                return;
            }
            if (!way.input) {
                lab.get<UIButton>(canvasOf(e).map_active ? "Canvas/mapScreen/closeBtn" : "Canvas/mapBtn")->click();
                lab.h.step(1);
                return;
            }
            auto& set = way.key ? lab.h.input().keys : lab.h.input().padButtons;
            set.insert(way.input);
            lab.h.step(1);
            set.erase(way.input);
            lab.h.step(1);
        };

        press();
        EXPECT_TRUE(canvasOf(e).map_active);
        EXPECT_EQ(e.time().timeScale, 0.f);
        EXPECT_TRUE(shown(e, "Canvas/mapScreen"));
        const std::string hint = lab.get<UIText>("Canvas/mapScreen/hint")->text;
        EXPECT_EQ(hint.rfind(way.hint, 0), 0u) << hint;
        for (const char* c : {"Canvas/joystick", "Canvas/jumpBtn", "Canvas/shootBtn", "Canvas/mapBtn"})
            EXPECT_FALSE(shown(e, c)) << c;
        EXPECT_EQ(lab.get<UIImage>("Canvas/mapScreen/itemsPanel/slot0/item0")->picture.path, "art/items/whip.svg");
        EXPECT_EQ(lab.get<UIImage>("Canvas/mapScreen/itemsPanel/slot1/item1")->picture.path, "art/items/ring.svg");
        EXPECT_EQ(lab.get<UIImage>("Canvas/mapScreen/itemsPanel/slot2/item2")->picture.path, "art/ui/item_empty.svg");
        // Nothing moves meanwhile, and a jump pressed meanwhile is not kept for later.
        const Vec3 at = lab.hero()->position();
        lab.h.input().forcedAxes["Horizontal"] = 1;
        lab.h.input().forcedButtons.insert("Jump");
        lab.h.step(30);
        lab.h.input().forcedAxes.erase("Horizontal");
        lab.h.input().forcedButtons.erase("Jump");
        EXPECT_EQ(lab.hero()->position().x, at.x);

        press();
        EXPECT_FALSE(canvasOf(e).map_active);
        EXPECT_EQ(e.time().timeScale, 1.f);
        EXPECT_FALSE(shown(e, "Canvas/mapScreen"));
        for (const char* c : {"Canvas/joystick", "Canvas/jumpBtn", "Canvas/shootBtn", "Canvas/mapBtn"})
            EXPECT_TRUE(shown(e, c)) << c;
        EXPECT_FALSE(shown(e, "Canvas/Awatar"));  // no morph ball yet
        EXPECT_FALSE(lab.move()->onhold);
        float top = at.y;
        for (int i = 0; i < 30; ++i) {
            lab.h.step(1);
            top = std::max(top, lab.hero()->position().y);
        }
        EXPECT_LT(top, at.y + 4) << "a jump went off after the map closed";
    }
}

// A room left with the map open does not leave the game stopped.
TEST(PauseMap, ARoomEndingWithTheMapOpenLeavesTimeRunning) {
    test::HeroLab lab;
    ASSERT_TRUE(lab.start({100, 0}));
    canvasOf(lab.engine()).toggleMap();
    ASSERT_EQ(lab.engine().time().timeScale, 0.f);
    ASSERT_TRUE(lab.load());
    EXPECT_EQ(lab.engine().time().timeScale, 1.f);
}

// The combat lab with the hero dead and the game-over screen up.
struct Fallen {
    test::CombatLab lab;
    Engine& e = lab.engine();
    explicit Fallen(bool saved) {
        EXPECT_TRUE(lab.load(true));
        lab.h.step(2);
        if (saved) {
            Prefs& p = e.prefs();
            p.setString("firstrun", "true");
            p.setString("roomname", "scene_2");
            p.setInt("whipActive", 1);
            p.setInt("potionActive", 1);
            p.setString("items", "whip,potion");
        }
        lab.state()->keyGreenActive = true;  // found since the save
        lab.state()->hearts = 1;
        lab.state()->decreaseLifes();
        lab.h.step(90);  // the emblem rises, the restart panel comes up
    }
    void seconds(double s) { lab.h.step(int(s * 60)); }
};

TEST(GameOver, TheScreenComesUpAndRestartResumesTheLastSave) {
    for (bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "with a save" : "without a save");
        Fallen f(saved);
        ASSERT_TRUE(shown(f.e, "Canvas/gameOver"));
        ASSERT_TRUE(shown(f.e, "Canvas/gameOver/restart/restartButtons"));
        EXPECT_EQ(ui::selected(f.e), f.e.scene().findPath("Canvas/gameOver/restart/restartButtons/panel/restartBtn"));

        f.e.scene().findPath("Canvas/gameOver/restart/restartButtons/panel/restartBtn")->get<UIButton>()->click();
        EXPECT_FALSE(shown(f.e, "Canvas/gameOver"));
        f.seconds(1.2);
        HeroVariables& hv = *f.lab.state();
        if (saved) {
            EXPECT_EQ(f.e.currentRoom(), "scene_2");
            EXPECT_EQ(hv.hearts, 4);  // full, with the potion of the save
            EXPECT_EQ(hv.totalHearts, 4);
            EXPECT_TRUE(hv.whipActive);
            EXPECT_EQ(hv.inventory, "whip,potion");
        } else {
            EXPECT_EQ(f.e.currentRoom(), "scene_intro_cutscene");  // a new game
            EXPECT_EQ(hv.hearts, 2);
        }
        EXPECT_FALSE(hv.death);
        EXPECT_FALSE(hv.keyGreenActive);  // found after the save: gone
        EXPECT_EQ(f.e.prefs().getInt("death"), saved ? 1 : 0);  // a new game starts the count again
    }
}

TEST(GameOver, TheRestartPanelsKeyAndTheMainMenuButton) {
    {
        // The panel's hint names the way to restart on the device in hand.
        Fallen f(true);
        const UIText* hint = f.lab.get<UIText>("Canvas/gameOver/restart/restartButtons/panel/hint");
        for (auto [device, says] : {std::pair{"gamepad", "A: restart"}, {"touch", "Tap Restart"}, {"keys", "R: restart"}}) {
            f.e.input().setLastDevice(device);
            f.lab.h.step(1);
            EXPECT_EQ(hint->text.rfind(says, 0), 0u) << device << ": " << hint->text;
        }
    }
    {
        Fallen f(true);
        f.lab.h.input().keys.insert("r");
        f.lab.h.step(1);
        f.lab.h.input().keys.erase("r");
        f.lab.h.step(1);
        EXPECT_EQ(f.e.currentRoom(), "Scene_enter_restart");
        f.seconds(1.2);
        EXPECT_EQ(f.e.currentRoom(), "scene_2");
        EXPECT_EQ(f.lab.state()->hearts, 4);
    }
    {
        Fallen f(true);
        f.e.scene().findPath("Canvas/gameOver/restart/restartButtons/panel/mainBtn")->get<UIButton>()->click();
        f.lab.h.step(1);
        EXPECT_EQ(f.e.currentRoom(), "scene_enter_double");
    }
    {
        // Before the panel is up, R does nothing.
        test::CombatLab lab;
        ASSERT_TRUE(lab.load(true));
        lab.h.input().keys.insert("r");
        lab.h.step(2);
        EXPECT_EQ(lab.engine().currentRoom(), "combat_lab");
    }
}

// tests/data/death_restart.txt: from a save in scene_1 with the whip, the hero
// jumps the pillar into the hall's skeleton, turns back into it and dies; the
// game-over screen comes up; Return restarts, and the hero stands in scene_1
// again with full hearts.
TEST(GameOver, AScriptedDeathEndsBackAtTheSaveWithFullHearts) {
    auto rec = walk::readRecording("death_restart.txt");
    ASSERT_TRUE(rec);
    Harness h(Harness::Options{"", "", 0x5eed}, registerGameTypes);
    h.engine().log().quiet = true;
    Prefs& p = h.engine().prefs();
    p.setString("firstrun", "true");
    p.setString("roomname", "scene_1");
    p.setInt("whipActive", 1);
    p.setString("items", "whip");
    for (const char* seen : {"cutscene_intro", "cutscene_intro_sec", "cutscene_0", "cutscene_1"}) p.setInt(seen, 1);
    ASSERT_TRUE(h.loadRoom("Scene_enter_restart"));
    h.setScript(rec->events);
    int hurt = 0, diedAt = -1, screenAt = -1, restartedAt = -1, lastHearts = 2;
    for (int f = 0; f < rec->frames; ++f) {
        h.step(1);
        Engine& e = h.engine();
        GameObject* vars = e.scene().find("HeroVariables");
        HeroVariables* hv = vars ? vars->get<HeroVariables>() : nullptr;
        ASSERT_NE(hv, nullptr);
        if (hv->hearts < lastHearts) ++hurt;
        lastHearts = hv->hearts;
        if (hv->death && diedAt < 0) diedAt = f;
        if (screenAt < 0 && shown(e, "Canvas/gameOver/restart/restartButtons")) screenAt = f;
        if (diedAt >= 0 && restartedAt < 0 && !hv->death) restartedAt = f;
    }
    EXPECT_EQ(hurt, 2);
    ASSERT_GE(diedAt, 0) << "the hero never died";
    EXPECT_GT(screenAt, diedAt);
    EXPECT_GT(restartedAt, screenAt);
    Engine& e = h.engine();
    EXPECT_EQ(e.currentRoom(), "scene_1");
    GameObject* hero = e.scene().find("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_NEAR(hero->position().x, 152, 1);
    HeroVariables& hv = *e.scene().find("HeroVariables")->get<HeroVariables>();
    EXPECT_EQ(hv.hearts, hv.totalHearts);
    EXPECT_EQ(hv.hearts, 2);
    EXPECT_TRUE(hv.whipActive);
    EXPECT_EQ(e.prefs().getInt("death"), 1);
    EXPECT_FALSE(shown(e, "Canvas/gameOver"));
}

}  // namespace
