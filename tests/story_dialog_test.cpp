// The room dialogs, driven through the real rooms: the typewriter's timing,
// going on and closing with each device, the arrow and the line-complete
// sound, the speaker's portrait, when each room's dialog opens (once per save
// game, and only while its ability or bonfire is missing), what a closing
// starts by the room's name, and a lock's notice.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/ui.h"
#include "state/HeroVariables.h"
#include "state/LevelDetails.h"
#include "story/CutsceneBehavior.h"
#include "story/CutsceneIconSwitcher.h"
#include "story/CutsceneManager.h"
#include "tests/story_lab.h"
#include "tests/story_seen.h"
#include "tests/walker.h"
#include "world/Fading.h"

using namespace ew;
using namespace ew::game;
using test::Device;
using test::StoryLab;

namespace {

const char* kLineSound = "sound/dialog_line.wav";

// Counts the calls a closing makes on the figures it names.
class CallProbe : public Behaviour {
public:
    static void declare(TypeBuilder<CallProbe>& t) {
        t.op("battleMode", &CallProbe::hit).op("hideHero", &CallProbe::hit).op("showButtons", &CallProbe::hit);
    }
    int calls = 0;
    void hit() { ++calls; }
};

void withProbes(Registry& r) {
    registerGameTypes(r);
    for (const char* type : {"bossMonkBehavior", "BossMasterBehavior", "WeakBossBehavior", "MariaDumbBehavior"})
        r.add<CallProbe>(type);
}

// Waits until the first line of the dialog is being typed.
void waitForTyping(StoryLab& s) {
    ASSERT_GT(s.until([&] { return s.shown(); }, 90), 0);
    ASSERT_GT(s.until([&] { return s.typer()->charIndex > 3; }, 120), 0);
}

}  // namespace

TEST(StoryDialog, Scene0HoldsTheHeroAtOnceShowsTheBoxASecondLaterAndTypesOneCharacterAStep) {
    StoryLab s;
    ASSERT_TRUE(s.h.loadRoom("scene_0"));
    s.h.step(1);
    EXPECT_TRUE(s.held()) << "held from the first frame";
    EXPECT_FALSE(s.shown());
    const int shownAfter = s.until([&] { return s.shown(); }, 90) + 1;
    EXPECT_GE(shownAfter, 60) << "the box comes 1 s after the room starts";
    EXPECT_LE(shownAfter, 62);

    // The hero stays put and strikes nothing while the dialog is up.
    s.state().whipActive = true;
    GameObject* hero = s.engine().scene().find("Hero");
    const float x = hero->position().x;
    s.h.input().forcedAxes["Horizontal"] = 1;
    s.h.input().forcedButtons = {"Fire3"};
    s.h.step(20);
    s.h.input().forcedAxes.clear();
    s.h.input().forcedButtons.clear();
    EXPECT_NEAR(hero->position().x, x, 0.01f);
    EXPECT_FALSE(hero->get<PlayerMovement>()->whipActive);

    // Typing starts when the box starts: 1 s of waiting, an empty first step
    // after `speed`, then one character a step. At 60 frames a second a wait
    // of 0.04 s ends at the third frame.
    CutsceneBehavior* t = s.typer();
    const std::string& line = t->strings[0];
    const int firstStep = s.until([&] { return t->charIndex == 1; }, 120) + 20;
    EXPECT_GE(firstStep, 62) << "1 s plus 0.04 s after the box starts";
    EXPECT_LE(firstStep, 66);
    EXPECT_EQ(s.text(), "") << "the first step shows an empty text";
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(s.until([&] { return t->charIndex == k + 1; }, 10), 3) << "character " << k;
        EXPECT_EQ(s.text(), line.substr(0, size_t(k)));
    }
    EXPECT_FALSE(s.at("Dialog/dialogGUI/cutscene/arrow")->activeSelf()) << "no arrow while typing";
}

// Each device goes on: the first press completes the line (shown whole at the
// next step, with the arrow), the next goes to the next line (which starts
// empty), and a press on the complete last line closes the dialog and lets the
// hero go. One press is one step, whichever names it answers to (the pad's A
// is both "Jump" and "Submit").
TEST(StoryDialog, EveryDeviceCompletesTheLineGoesOnAndClosesOnTheLast) {
    const std::map<Device, const char*> devices = {{Device::Space, "Space"},   {Device::Z, "Z"},
                                                   {Device::Return, "Return"}, {Device::PadA, "pad A"},
                                                   {Device::JumpButton, "Jump"}, {Device::Tap, "a tap"}};
    for (auto& [device, name] : devices) {
        SCOPED_TRACE(name);
        StoryLab s;
        ASSERT_TRUE(s.h.loadRoom("scene_0"));
        ASSERT_NO_FATAL_FAILURE(waitForTyping(s));
        CutsceneBehavior* t = s.typer();
        const std::string first = t->strings[0];
        s.press(device);
        EXPECT_EQ(t->stringIndex, 0);
        s.h.step(3);
        EXPECT_EQ(s.text(), first);
        EXPECT_TRUE(s.at("Dialog/dialogGUI/cutscene/arrow")->activeSelf());

        s.press(device);
        EXPECT_EQ(t->stringIndex, 1);
        EXPECT_FALSE(s.at("Dialog/dialogGUI/cutscene/arrow")->activeSelf());
        s.h.step(3);
        EXPECT_LE(s.text().size(), 1u) << "the new line starts from its first character";

        for (int i = 0; i < 12 && s.shown(); ++i) s.press(device);
        EXPECT_FALSE(s.shown()) << "closed on the complete last line";
        EXPECT_EQ(t->stringIndex, int(t->strings.size()) - 1);
        EXPECT_FALSE(s.held());
        EXPECT_TRUE(s.state().cutscene_0);
        s.h.step(90);
        EXPECT_FALSE(s.shown()) << "once seen, it stays closed";
        EXPECT_FALSE(s.held());
    }
}

TEST(StoryDialog, TheLineCompleteSoundPlaysOncePerLineOnlyWithEffectsAndNeverInMariasRoom) {
    struct Case {
        const char* what;
        bool fx;
        const char* roomName;  // the name the room goes by
        int afterTwoLines;
    } cases[] = {{"effects on", true, "scene_0", 2},
                 {"effects off", false, "scene_0", 0},
                 {"Maria's whip", true, "scene_maria_killing_cutscene", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoryLab s;
        ASSERT_TRUE(s.h.loadRoom("scene_0"));
        s.state().fxActive = c.fx;
        if (std::string(c.roomName) != "scene_0") {
            // The room's own rule opens nothing under that name: a notice shows the dialog.
            s.engine().scene().find("LevelDetails")->get<LevelDetails>()->currentSceneName = c.roomName;
            s.h.step(1);
            s.manager()->showNotification();
        }
        ASSERT_GT(s.until([&] { return s.shown(); }, 90), 0);
        s.h.step(70);
        s.press(Device::Space);  // line 0 whole
        s.h.step(30);
        s.press(Device::Space);  // line 1
        s.press(Device::Space);  // line 1 whole
        s.h.step(30);
        EXPECT_EQ(s.playsOf(kLineSound), c.afterTwoLines);
    }
}

// "0,5,2" shows the face on lines 0 and 2 and hides it on line 1 and from
// line 3 on; an element that is no whole number leaves it as it was.
TEST(StoryDialog, ThePortraitShowsOnTheLinesItsListNames) {
    struct Case {
        const char* switchPos;
        std::vector<bool> shownOnLine;  // lines 0 to 3
    } cases[] = {{"0,5,2", {true, false, true, false}},
                 {"0,x,2,3", {true, true, true, true}},
                 {"-1,1", {false, true, false, false}},
                 {"", {false, false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switchPos);
        StoryLab s;
        ASSERT_TRUE(s.h.loadRoom("scene_0"));
        for (const char* face : {"warden_calm", "warden_stern", "hero_calm"})
            s.at(std::string("Dialog/dialogGUI/cutscene/") + face)->get<CutsceneIconSwitcher>()->switchPos = "";
        s.at("Dialog/dialogGUI/cutscene/hero_grim")->get<CutsceneIconSwitcher>()->switchPos = c.switchPos;
        GameObject* face = s.at("Dialog/dialogGUI/cutscene/hero_grim/face");
        ASSERT_NO_FATAL_FAILURE(waitForTyping(s));
        for (int line = 0; line < 4; ++line) {
            EXPECT_EQ(s.typer()->stringIndex, line);
            EXPECT_EQ(face->activeSelf(), c.shownOnLine[size_t(line)]) << "line " << line;
            s.press(Device::Space);
            s.press(Device::Space);
        }
    }
}

// Each room's rule: open while its flag is unset, but in the chapel only while
// bonfire 1 is unlit, in the hall of the high ledges only while the ring is
// missing and in the ember hall only while the fire gem is; those set their
// flag instead, with no dialog.
TEST(StoryDialog, ARoomsDialogOpensOnlyWhileItsFlagAndWhatItSpeaksOfAreMissing) {
    using HV = HeroVariables;
    struct Case {
        const char* room;
        bool HV::*have;  // set before the room starts (nullptr: nothing)
        bool opens;
        bool HV::*flag;
    } cases[] = {{"scene_0", nullptr, true, &HV::cutscene_0},
                 {"scene_0", &HV::cutscene_0, false, &HV::cutscene_0},
                 {"scene_1", nullptr, true, &HV::cutscene_1},
                 {"scene_8", nullptr, true, &HV::cutscene_2},
                 {"scene_8", &HV::door_trig_1, false, &HV::cutscene_2},
                 {"scene_21", nullptr, true, &HV::cutscene_3},
                 {"scene_21", &HV::doubleJumpActive, false, &HV::cutscene_3},
                 {"scene_29", nullptr, true, &HV::cutscene_4},
                 {"scene_29", &HV::spellActive, false, &HV::cutscene_4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + (c.have ? " with what it speaks of" : ""));
        StoryLab s;
        ASSERT_TRUE(s.h.loadRoom(c.room));
        if (c.have) s.state().*c.have = true;
        s.h.step(90);
        EXPECT_EQ(s.shown(), c.opens);
        EXPECT_EQ(s.held(), c.opens);
        EXPECT_EQ(s.state().*c.flag, !c.opens) << "a dialog not needed is taken as seen";
    }
}

TEST(StoryDialog, ADialogOpensOncePerSaveGameAndAgainAfterANewGame) {
    StoryLab s;
    ASSERT_TRUE(s.h.loadRoom("scene_1"));
    ASSERT_TRUE(s.readAll());
    EXPECT_TRUE(s.state().cutscene_1);
    ASSERT_TRUE(s.h.loadRoom("scene_1"));
    s.h.step(90);
    EXPECT_FALSE(s.shown());
    EXPECT_FALSE(s.held());

    s.state().StartNewGame();
    EXPECT_FALSE(s.state().cutscene_1);
    ASSERT_TRUE(s.h.loadRoom("scene_1"));
    s.h.step(90);
    EXPECT_TRUE(s.shown());
    EXPECT_TRUE(s.held());
}

// The closing by the room's name: a boss fight, the skull's start or the
// ending choice on the figure it names, or a fade to the next story room; in
// the finale's rooms the hero stays held.
TEST(StoryDialog, TheClosingStartsWhatTheRoomNames) {
    struct Case {
        const char* roomName;
        const char* figure;  // the object whose probe is called (nullptr: none)
        const char* type;    // the behaviour the closing calls on it
        bool HeroVariables::*flag;
        bool heldAfter;
        const char* fadeTo;  // nullptr: no fade
    } cases[] = {
        {"scene_boss_monk", "Boss", "bossMonkBehavior", &HeroVariables::cutscene_boss_monk, false, nullptr},
        {"scene_90_bossfight_first_phase", "Boss", "BossMasterBehavior", &HeroVariables::cutscene_7, false, nullptr},
        {"scene_90_bossfight_second_phase", "WeakMaster", "WeakBossBehavior", &HeroVariables::cutscene_8, true, nullptr},
        {"scene_master_conversation_cutscene", "Maria", "MariaDumbBehavior", &HeroVariables::cutscene_11, true, nullptr},
        {"scene_gem_cutscene", nullptr, nullptr, &HeroVariables::cutscene_9, true, "scene_master_reveal_cutscene"},
        {"scene_master_maria_bad_cutscene", nullptr, nullptr, &HeroVariables::cutscene_12, true,
         "scene_maria_becoming_bad_cutscene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roomName);
        StoryLab s(withProbes);
        ASSERT_TRUE(s.h.loadRoom("scene_1"));
        s.state().cutscene_1 = true;
        s.engine().scene().find("LevelDetails")->get<LevelDetails>()->currentSceneName = c.roomName;
        CallProbe* probe = nullptr;
        if (c.figure) {
            GameObject* fig = s.engine().scene().add(std::make_shared<GameObject>(c.figure));
            probe = static_cast<CallProbe*>(fig->addBehaviour(s.engine().registry().create(c.type)));
        }
        // The story rooms only show their dialog; the others hold the hero too.
        s.engine().scene().find("Hero")->get<PlayerMovement>()->HoldHero();
        ASSERT_GT(s.until([&] { return s.shown(); }, 90), 0);
        s.manager()->hideCutscene();
        EXPECT_FALSE(s.shown());
        EXPECT_TRUE(s.state().*c.flag);
        EXPECT_EQ(s.held(), c.heldAfter);
        if (probe) {
            EXPECT_EQ(probe->calls, 1);
        }
        s.h.step(70);
        if (c.fadeTo) {
            bool asked = false;
            for (const std::string& l : s.engine().log().lines()) asked = asked || l.find(c.fadeTo) != std::string::npos;
            EXPECT_TRUE(asked) << "no load of " << c.fadeTo << " was asked for";
        }
        s.h.step(60);
        EXPECT_FALSE(s.shown()) << "the flag ends the repetition";
    }
}

// A lock without its key shows the manager's dialog at once as a notice, once
// per visit; its closing lets the hero go like any other.
TEST(StoryDialog, ALocksNoticeShowsTheDialogAtOnceOncePerVisit) {
    StoryLab s;
    ASSERT_TRUE(s.h.loadRoom("scene_1"));
    s.state().cutscene_1 = true;
    s.h.step(5);
    ASSERT_FALSE(s.shown());
    s.manager()->showNotification();
    EXPECT_TRUE(s.shown()) << "at once";
    EXPECT_TRUE(s.held());
    ASSERT_TRUE(s.readAll());
    EXPECT_FALSE(s.held());
    s.manager()->showNotification();
    EXPECT_FALSE(s.shown()) << "once per visit";
    EXPECT_FALSE(s.held());
    ASSERT_TRUE(s.h.loadRoom("scene_1"));
    s.h.step(2);
    s.manager()->showNotification();
    EXPECT_TRUE(s.shown()) << "again on the next visit";
}

// A dialog without lines types nothing and no press closes it.
TEST(StoryDialog, ADialogWithoutLinesNeitherTypesNorCloses) {
    StoryLab s;
    ASSERT_TRUE(s.h.loadRoom("scene_0"));
    s.typer()->strings.clear();
    ASSERT_GT(s.until([&] { return s.shown(); }, 90), 0);
    s.h.step(90);
    for (int i = 0; i < 5; ++i) s.press(Device::Space);
    EXPECT_TRUE(s.shown());
    EXPECT_EQ(s.text(), "");
    EXPECT_TRUE(s.held());
}

// The intro text of the title rooms (rooms/story_lab.json): its box comes up
// 3 s after the room starts; it goes on with Space, Z, Return, the pad's A or
// a tap, never with the "Jump" button alone, plays no sound, and its last
// line hands "NextScene"'s room to the menu fade panel, which loads it half a
// second later.
TEST(StoryIntroText, TheBoxComesUpAfterThreeSecondsAndTheLastLineLeadsOn) {
    StoryLab s;
    ASSERT_TRUE(s.h.loadRoom("story_lab"));
    GameObject* box = s.at("IntroText/dialogBox");
    s.h.step(1);
    EXPECT_FALSE(box->activeSelf());
    const int after = s.until([&] { return box->activeSelf(); }, 240) + 1;
    EXPECT_GE(after, 180);
    EXPECT_LE(after, 182);
    EXPECT_TRUE(s.at("IntroText/txtBox")->activeSelf());
    EXPECT_TRUE(s.at("IntroText/invButton")->activeSelf());

    auto* intro = s.at("IntroText")->behaviour("IntroDialog");
    auto field = [&](const char* name) { return intro->type().field(name)->write(*intro); };
    auto* text = s.at("IntroText/txtBox")->get<UIText>();
    s.h.step(90);  // typing began a second in: the first line stands whole by now
    ASSERT_EQ(text->text, "Below the old city the dead do not rest.");
    s.h.input().forcedButtons = {"Jump"};
    s.h.step(1);
    s.h.input().forcedButtons.clear();
    s.h.step(1);
    EXPECT_EQ(field("stringIndex"), 0) << "Jump alone does not go on";
    s.press(Device::PadA);  // the next line
    EXPECT_EQ(field("stringIndex"), 1);
    s.press(Device::Z);     // typed out at once
    s.h.step(3);
    EXPECT_EQ(text->text, "Their master has taken Maria.\nTake up the whip.") << "NEWLINE is a line break";
    EXPECT_TRUE(s.at("IntroText/dialogBox/arrow")->activeSelf());
    EXPECT_EQ(s.playsOf("sound/dialog_line.wav"), 0) << "the intro text is silent";
    s.engine().presenter().ui().updatePointers({}, {{1, Vec2{320, 58}}});  // a tap on the last line
    s.h.step(1);
    s.engine().presenter().ui().updatePointers({});
    s.h.step(1);  // the touch is taken at the next frame tick
    EXPECT_EQ(s.at("FadeCanvas")->get<Fading>()->nextLevelName, "scene_enter_double");
    EXPECT_TRUE(s.at("FadeCanvas/panel")->activeSelf());
    const int load = s.until([&] { return s.room() == "scene_enter_double"; }, 60);
    EXPECT_NEAR(load, 30, 2) << "half a second after the touch was taken";

    // hideDialog (the touch button's) hides the three again.
    ASSERT_TRUE(s.h.loadRoom("story_lab"));
    s.h.step(185);
    ASSERT_TRUE(s.at("IntroText")->call("hideDialog"));
    for (const char* part : {"IntroText/dialogBox", "IntroText/txtBox", "IntroText/invButton"})
        EXPECT_FALSE(s.at(part)->activeSelf()) << part;
}

// rooms/DIALOG.md, the page the words are reviewed on, says what the built
// rooms say, line for line; and no line outgrows the box of a 4:3 phone.
TEST(StoryWords, TheReviewPageMatchesTheRoomsLineForLine) {
    std::ifstream in(std::string(EMBERWHIP_SOURCE_DIR) + "/rooms/DIALOG.md");
    ASSERT_TRUE(in) << "rooms/DIALOG.md";
    std::map<std::string, std::vector<std::string>> page;  // room -> lines
    std::string room;
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("## ", 0) == 0) room = l.substr(3, l.find(':') - 3);
        if (room.empty() || l.rfind("| ", 0) != 0 || l.rfind("| #", 0) == 0) continue;
        const size_t last = l.rfind(" |");
        const size_t start = l.rfind(" | ", last - 1) + 3;
        page[room].push_back(l.substr(start, last - start));
    }
    ASSERT_GE(page.size(), 8u);
    StoryLab s;
    int compared = 0;
    for (auto& [name, lines] : page) {
        SCOPED_TRACE(name);
        for (const std::string& line : lines) EXPECT_LE(line.size(), 130u) << line;
        if (!walk::roomBuilt(s.h, name)) continue;  // the arenas come with their fights
        ASSERT_TRUE(s.h.loadRoom(name));
        test::storySeen(s.engine());  // scene_9 and 57: stay in the room
        ASSERT_NE(s.typer(), nullptr);
        EXPECT_EQ(s.typer()->strings, lines);
        ++compared;
    }
    EXPECT_GE(compared, 8);
}

// On a touch device the controls go while a dialog is up (a tap on the dialog
// presses nothing under it) and come back when it closes.
TEST(StoryDialog, OnATouchDeviceTheControlsGoWhileTheDialogIsUp) {
    StoryLab s(registerGameTypes, true);
    ASSERT_TRUE(s.h.loadRoom("scene_0"));
    s.h.step(1);
    for (const char* control : {"Canvas/joystick", "Canvas/jumpBtn"}) EXPECT_FALSE(s.at(control)->activeSelf()) << control;
    ASSERT_TRUE(s.readAll());
    EXPECT_FALSE(s.held());
    for (const char* control : {"Canvas/joystick", "Canvas/jumpBtn"}) EXPECT_TRUE(s.at(control)->activeSelf()) << control;
}
