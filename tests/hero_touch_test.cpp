// The touch controls on "Canvas": which are shown for which abilities, and
// the joystick and the jump button driving the hero through real touches.
#include <gtest/gtest.h>

#include <map>

#include "hero/Jump.h"
#include "hero/MobileBehavior.h"
#include "hero_lab.h"
#include "platform/services.h"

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

}  // namespace
