// UI behaviour: buttons by pointer and by keyboard, the joystick with
// several touches at once.
#include <gtest/gtest.h>

#include "platform/render/ui.h"
#include "render_test_util.h"

using namespace ew;
using ew::test::Counter;

namespace {

constexpr const char* kMenu = R"({"objects": [
  {"name": "counter", "behaviours": [{"type": "Counter"}]},
  {"name": "Canvas", "behaviours": [{"type": "UIRect", "stretch": true, "size": [0, 0]}], "children": [
    {"name": "ok", "behaviours": [
      {"type": "UIRect", "size": [120, 40], "offset": [0, 40]}, {"type": "UIImage"},
      {"type": "UIButton", "onClick": {"target": "counter", "op": "Hit"},
       "onPress": {"target": "counter", "op": "Add", "arg": 1},
       "onRelease": {"target": "counter", "op": "Add", "arg": 10}}]},
    {"name": "more", "behaviours": [
      {"type": "UIRect", "size": [120, 40], "offset": [0, -40]}, {"type": "UIImage"},
      {"type": "UIButton", "onClick": [{"target": "counter", "op": "Add", "arg": 1000}]}]},
    {"name": "stick", "behaviours": [
      {"type": "UIRect", "anchor": [0, 0], "pivot": [0, 0], "offset": [20, 20], "size": [100, 100]},
      {"type": "UIJoystick", "deadZone": 0.1}]}
  ]}]})";

struct UITest : ::testing::Test {
    test::RenderWorld w;
    Counter* counter = nullptr;
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test goes on with a null
        // counter.
        ASSERT_TRUE(w.room(kMenu));
        counter = w.get<Counter>("counter");
        w.h.step(1);
    }
    // One frame with these fingers down (id -> virtual screen point, y up).
    void frame(std::map<int64_t, Vec2> held, std::map<int64_t, Vec2> taps = {}) {
        // The pointers go in before the step so that this frame acts on them. The map is the whole
        // set of fingers down: one left out since the last call counts as lifted, which is how
        // frame({}) releases.
        w.engine().presenter().ui().updatePointers(held, taps);
        w.h.step(1);
    }
    void keyFrame(const char* key) {
        w.h.input().keys = {key};
        w.h.step(1);
        // The extra step without the key ends the press, so two calls with the same key are two
        // presses and not one long one.
        w.h.input().keys.clear();
        w.h.step(1);
    }
};

TEST_F(UITest, ButtonClickCallsItsOperation) {
    const Vec2 ok{320, 220}, outside{320, 320};
    frame({{7, ok}});
    EXPECT_EQ(counter->total, 1) << "onPress";
    EXPECT_EQ(counter->hits, 0) << "no click before the release";
    frame({});
    EXPECT_EQ(counter->total, 11) << "onRelease";
    EXPECT_EQ(counter->hits, 1) << "onClick";

    // Dragged off before letting go: pressed and released, but no click.
    frame({{8, ok}});
    // The same id makes this a drag by the finger that pressed, not a new touch.
    frame({{8, outside}});
    frame({});
    // 11 so far, plus 1 for the press and 10 for the release: onRelease runs even though the
    // finger has left the button.
    EXPECT_EQ(counter->total, 22);
    EXPECT_EQ(counter->hits, 1);

    // A tap quicker than a frame still clicks.
    frame({}, {{9, ok}});
    EXPECT_EQ(counter->hits, 2);
}

TEST_F(UITest, KeyboardSelectsAndSubmits) {
    GameObject* ok = w.obj("Canvas/ok");
    GameObject* more = w.obj("Canvas/more");
    keyFrame("down");  // nothing selected yet: the top button
    EXPECT_EQ(ui::selected(w.engine()), ok);
    keyFrame("down");
    EXPECT_EQ(ui::selected(w.engine()), more);
    EXPECT_TRUE(more->get<UIButton>()->selected());
    keyFrame("return");
    // Exactly 1000 means that "more" alone was submitted; anything run on "ok" would show in the
    // last digits.
    EXPECT_EQ(counter->total, 1000);
    keyFrame("up");
    keyFrame("return");
    EXPECT_EQ(counter->hits, 1);

    // A hidden button cannot be submitted.
    ok->setActive(false);
    keyFrame("return");
    EXPECT_EQ(counter->hits, 1);
}

TEST_F(UITest, JoystickReportsWhileAnotherFingerHoldsAButton) {
    auto* stick = w.get<UIJoystick>("Canvas/stick");
    const Vec2 centre{70, 70}, ok{320, 220};
    // The stick's half width is 50, so 25 units to the right give 25 / 50 = 0.5. The dead zone of
    // 0.1 is not subtracted from a push beyond it.
    frame({{1, centre + Vec2{25, 0}}, {2, ok}});
    EXPECT_FLOAT_EQ(stick->horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick->vertical(), 0.f);
    EXPECT_EQ(counter->total, 1) << "the button is held by the second finger";
    frame({{1, centre + Vec2{0, -200}}, {2, ok}});
    EXPECT_FLOAT_EQ(stick->vertical(), -1.f) << "dragged past its edge: full";
    EXPECT_FLOAT_EQ(stick->horizontal(), 0.f);
    // Finger 1 is lifted while finger 2 stays: the stick returns to zero without the button being
    // released.
    frame({{2, ok}});
    EXPECT_EQ(stick->horizontal(), 0.f);
    EXPECT_EQ(stick->vertical(), 0.f);
    frame({});
    // Three frames of holding and one release make one click.
    EXPECT_EQ(counter->hits, 1);
    // A finger that starts outside the joystick does not move it.
    frame({{3, Vec2{400, 60}}});
    frame({{3, centre}});
    EXPECT_EQ(stick->horizontal(), 0.f);
}

}  // namespace
