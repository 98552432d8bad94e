// The touch controls on "Canvas": which are shown for which abilities, and
// the joystick, the jump button and the use button driving the hero through
// real touches, as far as the keys take it.
#include <gtest/gtest.h>

#include <map>

#include "hero/Jump.h"
#include "hero/MobileBehavior.h"
#include "hero_lab.h"
#include "platform/core/room_library.h"
#include "platform/render/ui.h"
#include "platform/services.h"
#include "state/SaveGameBehavior.h"
#include "world/ChestBehavior.h"

using namespace ew;

namespace {

const char* const kControls[] = {"joystick", "jumpBtn", "shootBtn", "mapBtn", "Awatar"};

std::map<std::string, bool> shown(test::HeroLab& lab) {
    std::map<std::string, bool> out;
    for (const char* c : kControls) out[c] = lab.obj(std::string("Canvas/") + c)->activeSelf();
    return out;
}

struct Abilities {
    const char* name;
    bool touch, whip, morph;
    std::map<std::string, bool> want;
};

TEST(HeroTouch, ControlsShownByAbilities) {
    const Abilities cases[] = {
        {"keyboard build: all hidden", false, true, false,
         {{"joystick", false}, {"jumpBtn", false}, {"shootBtn", false}, {"mapBtn", false}, {"Awatar", false}}},
        {"touch before the whip", true, false, false,
         {{"joystick", true}, {"jumpBtn", true}, {"shootBtn", false}, {"mapBtn", true}, {"Awatar", false}}},
        {"touch with the whip", true, true, false,
         {{"joystick", true}, {"jumpBtn", true}, {"shootBtn", true}, {"mapBtn", true}, {"Awatar", false}}},
        {"touch with whip and morph ball", true, true, true,
         {{"joystick", true}, {"jumpBtn", true}, {"shootBtn", true}, {"mapBtn", true}, {"Awatar", true}}},
    };
    for (const Abilities& c : cases) {
        SCOPED_TRACE(c.name);
        test::HeroLab lab(c.touch);
        ASSERT_TRUE(lab.load());
        lab.state()->whipActive = c.whip;
        lab.state()->morphActive = c.morph;
        lab.h.step(1);
        EXPECT_EQ(lab.state()->mobileUI, c.touch);
        EXPECT_EQ(shown(lab), c.want);
    }
}

TEST(HeroTouch, KeyboardBuildBringsBackOnlyTheCatIcon) {
    test::HeroLab lab;
    ASSERT_TRUE(lab.load());
    lab.h.step(1);
    auto* mobile = lab.get<game::MobileBehavior>("Canvas");
    lab.state()->whipActive = true;
    mobile->showUIStuff();
    EXPECT_FALSE(lab.obj("Canvas/jumpBtn")->activeSelf()) << "showUIStuff changes nothing without touch";
    mobile->showAwatarIcon();
    EXPECT_FALSE(lab.obj("Canvas/Awatar")->activeSelf()) << "no morph ball yet";
    lab.state()->morphActive = true;
    mobile->showAwatarIcon();
    auto want = std::map<std::string, bool>{
        {"joystick", false}, {"jumpBtn", false}, {"shootBtn", false}, {"mapBtn", false}, {"Awatar", true}};
    EXPECT_EQ(shown(lab), want);
}

TEST(HeroTouch, JoystickAndJumpButtonDriveTheHero) {
    test::HeroLab lab(true);
    ASSERT_TRUE(lab.start({100, 0}));
    UiState& ui = lab.engine().presenter().ui();
    // The joystick's centre is at (68, 68) on the 640 x 360 screen and its
    // knob travels 40 units: a finger 10 units right of centre reads 0.25.
    const Vec2 stick{68 + 10, 68}, jump{588, 56};
    ui.updatePointers({{1, stick}});
    lab.h.step(2);
    EXPECT_EQ(lab.hero()->localScale.x, 1);
    EXPECT_NEAR(lab.body()->velocity().x, 50, 1e-3) << "0.25 is past the 0.2 threshold: full speed";

    auto* j = lab.get<game::Jump>("Hero");
    const float before = j->lastJumpTime;
    ui.updatePointers({{1, stick}, {2, jump}});
    lab.h.step(2);
    EXPECT_TRUE(j->touchBtn) << "press";
    EXPECT_NE(j->lastJumpTime, before) << "holding the button jumps";
    lab.h.step(3);
    EXPECT_FALSE(lab.move()->standing);
    ui.updatePointers({{1, stick}});
    lab.h.step(1);
    EXPECT_FALSE(j->touchBtn) << "release";

    ui.updatePointers({});
    lab.h.step(2);
    EXPECT_NEAR(lab.body()->velocity().x, 0, 1e-3) << "finger off the stick";
}

// A thumb held on the stick through a door walks on in the next room (its
// stick is new there, and the finger never went down on it); a finger that
// slides onto the stick from the jump button is still not the stick's.
TEST(HeroTouch, AThumbHeldOnTheStickThroughARoomChangeWalksOn) {
    test::HeroLab lab(true);
    ASSERT_TRUE(lab.start({100, 0}));
    UiState& ui = lab.engine().presenter().ui();
    const Vec2 stick{108, 68}, jump{588, 56};
    ui.updatePointers({{1, stick}});
    lab.h.step(2);
    ASSERT_NEAR(lab.body()->velocity().x, 50, 1e-3);
    ui.updatePointers({{1, stick}});  // held on: no longer "went down this frame"
    ASSERT_TRUE(lab.load());          // the next room, the thumb still down
    lab.hero()->setPosition(Vec2{100, 0});
    lab.h.step(30);
    EXPECT_NEAR(lab.body()->velocity().x, 50, 1e-3) << "walks on";
    EXPECT_GT(lab.hero()->position().x, 110);

    ui.updatePointers({});
    lab.h.step(2);
    ui.updatePointers({{2, jump}});
    lab.h.step(2);
    ui.updatePointers({{2, stick}});
    lab.h.step(1);
    ui.updatePointers({{2, stick}});
    lab.h.step(5);
    EXPECT_NEAR(lab.body()->velocity().x, 0, 1e-3) << "slid on from the jump button";
}

// Highest the feet get above the floor of the hero lab under a script that
// starts once the hero stands.
float jumpHeight(const char* script, bool touch) {
    test::HeroLab lab(touch);
    if (!lab.start({100, 0})) return -1;
    std::string err;
    auto events = parseInputScript(script, "jump.txt", err);
    EXPECT_TRUE(events) << err;
    if (!events) return -1;
    for (ScriptEvent& ev : *events) ev.frame += lab.h.frame();  // from now on
    lab.h.setScript(*events);
    const float floor = lab.hero()->position().y;
    float top = floor;
    for (int i = 0; i < 100; ++i) {
        lab.h.step(1);
        top = std::max(top, lab.hero()->position().y);
    }
    return top - floor;
}

// A finger resting on the jump button holds "Jump" as the key does, so it
// jumps as high (two hero heights); a tap is a tapped key (one).
TEST(HeroTouch, AFingerRestingOnTheJumpButtonJumpsAsHighAsTheHeldKey) {
    struct Case {
        const char* name;
        bool touch;
        const char* script;
        float low, high;
    };
    const float key = jumpHeight("0 key:space 1\n60 key:space 0\n", false);
    EXPECT_GE(key, 64);
    const Case cases[] = {
        {"the pad's a held", false, "0 pad:a 1\n60 pad:a 0\n", key - 0.5f, key + 0.5f},
        // Let go at the top: held longer it would jump again on landing.
        {"a finger resting on the button", true, "0 finger 2 down 588 56\n38 finger 2 up\n", key - 0.5f, key + 0.5f},
        {"a tap", true, "0 finger 2 down 588 56\n0 finger 2 up\n", 30, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float h = jumpHeight(c.script, c.touch);
        EXPECT_GE(h, c.low);
        EXPECT_LE(h, c.high);
    }
}

// What a keyboard player does with E at a chest or a statue, a touch player
// does with the button that shows there; a keyboard game shows none. An
// opened chest shows no button.
TEST(HeroTouch, TheUseButtonOpensAChestAndTheSaveButtonSaves) {
    struct Case {
        const char* room;
        const char* at;       // the object the hero is put at
        const char* control;  // the button that shows there
    };
    const Case cases[] = {{"scene_3", "Chest", "useBtn"}, {"scene_0", "save_statue", "saveBtn"}};
    for (const Case& c : cases) {
        for (bool touch : {false, true}) {
            SCOPED_TRACE(std::string(c.room) + (touch ? " by touch" : " by keys"));
            Harness h(test::HeroLab::options(touch), game::registerGameTypes);
            h.engine().log().quiet = true;
            ASSERT_TRUE(h.loadRoom(c.room));
            h.step(2);
            GameObject* target = h.engine().scene().findAny(c.at);
            GameObject* control = h.engine().scene().findPath(std::string("Canvas/") + c.control);
            ASSERT_NE(target, nullptr);
            ASSERT_NE(control, nullptr);
            EXPECT_FALSE(control->activeSelf()) << "away from it";
            h.engine().scene().find("Hero")->setPosition(target->position().xy() + Vec2{0, -8});
            h.step(30);
            ASSERT_EQ(control->activeSelf(), touch) << "shown at it, and only on touch";
            if (!touch) continue;
            const Rect r = control->get<UIRect>()->screenRect();
            ScriptEvent tap;
            tap.kind = ScriptEvent::Kind::Finger;
            tap.finger = 3;
            tap.point = {r.x + r.w / 2, r.y + r.h / 2};
            h.apply(tap);
            tap.touch = ScriptEvent::Touch::Up;
            h.apply(tap);
            h.step(3);
            auto* hv = h.engine().scene().find("HeroVariables")->get<game::HeroVariables>();
            if (std::string(c.at) == "Chest") {
                EXPECT_TRUE(hv->whipActive) << "the whip's chest opened";
                // An open chest has nothing left to open: its button goes, and
                // stays away when the hero comes to it again.
                EXPECT_FALSE(control->activeSelf()) << "the use button stayed at the open chest";
                GameObject* hero = h.engine().scene().find("Hero");
                hero->setPosition(target->position().xy() + Vec2{120, -8});
                h.step(10);
                hero->setPosition(target->position().xy() + Vec2{0, -8});
                h.step(10);
                EXPECT_FALSE(control->activeSelf()) << "the use button came back at the open chest";
            } else {
                EXPECT_EQ(h.engine().prefs().getString("roomname"), "scene_0") << "saved at the statue";
            }
        }
    }
}

// A statue or chest listed before the play UI in the first room of a touch
// game still knows it plays by touch: the switch is set as the UI is created,
// before anything starts.
TEST(HeroTouch, StatuesAndChestsBeforeTheUiKnowTheTouchDevice) {
    Harness h(test::HeroLab::options(true), game::registerGameTypes);
    h.engine().log().quiet = true;
    ASSERT_TRUE(h.engine().rooms().loadFromText(
        "touch_first.json",
        R"({"objects": [{"prefab": "HeroVariables"}, {"prefab": "SaveStatue", "name": "statue"},
                        {"prefab": "Chest"}, {"prefab": "Canvas"}]})",
        h.engine()));
    h.step(1);
    EXPECT_TRUE(h.engine().scene().findAny("statue")->get<game::SaveGameBehavior>()->mobile);
    EXPECT_TRUE(h.engine().scene().findPath("Chest/chestArea")->get<game::ChestBehavior>()->mobile);
}

}  // namespace
