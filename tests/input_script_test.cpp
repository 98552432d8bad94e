// Input scripts: the lines they take (values, keys, the pad, fingers), the
// lines they refuse, with the file and the line, and how the harness plays
// them: the pad's buttons and sticks as the pad gives them, fingers through
// the touch controls as the screen gives them.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/harness.h"
#include "platform/render/ui.h"
#include "render_test_util.h"

using namespace ew;
using ew::test::Counter;

namespace {

// Parses one sample with each kind of line, checks the fields the parser filled in, then sends
// each event through formatScriptEvent and back, so reader and writer have to agree on one syntax.
TEST(InputScript, ReadsFingersAndThePad) {
    std::string err;
    // Seven events come out of this text: two for the pad, three for finger 2 and two for named
    // inputs. The words after # on the third line must add nothing to them.
    auto s = parseInputScript("0 pad:a 1\n0 pad:leftx -0.5\n4 finger 2 down 588 56  # the jump button\n"
                              "6 finger 2 move 590.5 60\n8 finger 2 up\n9 key:right shift 1\n9 Joystic RightShift 1 0\n",
                              "walk.txt", err);
    ASSERT_TRUE(s) << err;
    // Stops the test on a wrong count, because the checks below index up to 6.
    ASSERT_EQ(s->size(), 7u);
    // Names with spaces: all between the frame and the value.
    EXPECT_EQ((*s)[5].name, "key:right shift");
    // Only the last word is the value, so in "Joystic RightShift 1 0" the 1 stays in the name and
    // the 0 is what gets read.
    EXPECT_EQ((*s)[6].name, "Joystic RightShift 1");
    EXPECT_EQ((*s)[6].value, 0.f);
    EXPECT_EQ((*s)[1].name, "pad:leftx");
    EXPECT_EQ((*s)[1].value, -0.5f);
    const ScriptEvent& move = (*s)[3];
    EXPECT_EQ(move.kind, ScriptEvent::Kind::Finger);
    EXPECT_EQ(move.touch, ScriptEvent::Touch::Move);
    EXPECT_EQ(move.finger, 2);
    EXPECT_EQ(move.point.x, 590.5f);
    EXPECT_EQ(move.point.y, 60.f);
    EXPECT_EQ((*s)[4].touch, ScriptEvent::Touch::Up);
    // Written back, a line reads the same.
    for (const ScriptEvent& ev : *s) {
        // A move or an up is refused while its finger is not down, so those two get a down of
        // finger 2 at frame 0 put before them. That makes two events, which is why the comparison
        // takes back().
        auto again = parseInputScript(ev.kind == ScriptEvent::Kind::Finger && ev.touch != ScriptEvent::Touch::Down
                                          ? "0 finger 2 down 1 1\n" + formatScriptEvent(ev)
                                          : formatScriptEvent(ev),
                                      "again.txt", err);
        ASSERT_TRUE(again) << formatScriptEvent(ev) << ": " << err;
        EXPECT_EQ(formatScriptEvent(again->back()), formatScriptEvent(ev));
    }
}

// Each script must fail for the expected reason: the message has to open with the file and line
// and contain the given words, so a refusal by some other check does not pass.
TEST(InputScript, RefusesValuesOutOfRangeWithTheFileAndLine) {
    struct Bad {
        const char* script;
        int line;
        const char* says;
    };
    // The large numbers sit just past a limit. 1e39 is finite as a double but beyond a float's
    // range (about 3.4e38), 2147483648 is one more than a 32-bit int holds, and 4294967297 is 2^32
    // + 1, which would pass for finger 1 if it were cut to 32 bits.
    const Bad cases[] = {
        {"0 Horizontal nan\n", 1, "from -1 to 1"},
        {"0 Horizontal -inf\n", 1, "from -1 to 1"},
        {"0 Horizontal 1e39\n", 1, "from -1 to 1"},
        {"0 Horizontal 1.5\n", 1, "from -1 to 1"},
        {"0 pad:leftx -2\n", 1, "from -1 to 1"},
        {"0 pad:a 0.5\n", 1, "1 (held) or 0"},
        {"0 key:space 0.5\n", 1, "1 (held) or 0"},
        {"0 pad:trigger 1\n", 1, "unknown pad button or axis"},
        {"0 pad: 1\n", 1, "a name after"},
        {"2147483648 Jump 1\n", 1, "out of range"},
        {"0 Jump 1\n99999999999999999999 Jump 0\n", 2, "out of range"},
        {"-1 Jump 1\n", 1, "frame number"},
        {"0 finger 1 down nan 5\n", 1, "point on the virtual screen"},
        {"0 finger 1 down 5 1e39\n", 1, "point on the virtual screen"},
        {"0 finger 1 down 5000 5\n", 1, "point on the virtual screen"},
        {"0 finger 1 down 5\n", 1, "finger N down X Y"},
        {"0 finger 1 sideways 5 5\n", 1, "down, move or up"},
        {"0 finger -1 down 5 5\n", 1, "finger number"},
        {"0 finger 4294967297 down 5 5\n", 1, "finger number"},
        {"0 finger 1 move 5 5\n", 1, "not down"},
        {"0 finger 1 down 5 5\n# again\n2 finger 1 down 6 6\n", 3, "already down (since line 1)"},
        {"0 finger 1 down 5 5\n1 finger 1 up\n2 finger 1 up\n", 3, "not down"},
        {"0 call Hero Hit nan\n", 1, "finite number"},
        {"0 call Hero Hit 1e39\n", 1, "finite number"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.script);
        std::string err;
        EXPECT_FALSE(parseInputScript(c.script, "bad.txt", err));
        // rfind with position 0 can match only at the very start, so this is a "starts with" test.
        EXPECT_EQ(err.rfind("bad.txt:" + std::to_string(c.line) + ": ", 0), 0u) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

TEST(InputScript, AFileBeyondSixteenMegabytesIsRefusedNotReadForEver) {
    std::string err;
    // /dev/zero never reaches an end, so the reader has to stop by itself once it is over the
    // limit.
    EXPECT_FALSE(readInputScript("/dev/zero", err));
    EXPECT_EQ(err, "/dev/zero: larger than 16 MiB");
    EXPECT_FALSE(readInputScript("/no/such/script.txt", err));
    EXPECT_EQ(err, "/no/such/script.txt: cannot be read");
    // One byte too many, and nothing but empty lines, so the size is all there is to refuse.
    EXPECT_FALSE(parseInputScript(std::string(kMaxScriptBytes + 1, '\n'), "big.txt", err));
    EXPECT_NE(err.find("larger than 16 MiB"), std::string::npos) << err;
}

// A button that counts (press 1, release 10, click: a hit) and stands for
// "Jump", and a joystick whose knob travels 50 units from (70, 70).
constexpr const char* kControls = R"({"objects": [
  {"name": "counter", "behaviours": [{"type": "Counter"}]},
  {"name": "Canvas", "behaviours": [{"type": "UIRect", "stretch": true, "size": [0, 0]}], "children": [
    {"name": "jump", "behaviours": [
      {"type": "UIRect", "anchor": [1, 0], "pivot": [1, 0], "offset": [-20, 20], "size": [60, 60]},
      {"type": "UIButton", "input": "Jump", "navigable": false,
       "onPress": {"target": "counter", "op": "Add", "arg": 1},
       "onRelease": {"target": "counter", "op": "Add", "arg": 10},
       "onClick": {"target": "counter", "op": "Hit"}}]},
    {"name": "stick", "behaviours": [
      {"type": "UIRect", "anchor": [0, 0], "pivot": [0, 0], "offset": [20, 20], "size": [100, 100]},
      {"type": "UIJoystick", "deadZone": 0.1}]}
  ]}]})";

TEST(InputScript, FingersPressTheTouchControlsAndHoldTheirNamedButtons) {
    test::RenderWorld w;
    ASSERT_TRUE(w.room(kControls));
    std::string err;
    // The jump button's centre is (590, 50) on the 640 x 360 screen.
    auto script = parseInputScript("1 finger 1 down 590 50\n1 finger 2 down 95 70\n"
                                   "4 finger 2 move 20 70\n4 finger 1 up\n"
                                   "6 finger 3 down 600 60\n6 finger 3 up\n",
                                   "touch.txt", err);
    ASSERT_TRUE(script) << err;
    w.h.setScript(*script);
    auto* counter = w.get<Counter>("counter");
    auto* stick = w.get<UIJoystick>("Canvas/stick");
    const Input& in = w.engine().input();
    // Frames count from 0, so two steps play frame 0, which has no events, and frame 1.
    w.h.step(2);  // frame 1: both fingers down
    EXPECT_TRUE(in.buttonDown("Jump"));
    EXPECT_EQ(counter->total, 1) << "onPress";
    EXPECT_FLOAT_EQ(stick->horizontal(), 0.5f) << "25 of 50 units right";
    w.h.step(2);  // frames 2, 3: held
    EXPECT_TRUE(in.button("Jump"));
    EXPECT_FALSE(in.buttonDown("Jump"));
    w.h.step(1);  // frame 4: the button let go; the stick's finger dragged past its left edge
    EXPECT_TRUE(in.buttonUp("Jump"));
    // 1 from the press plus 10 from this release; a second press in between would have made it 12.
    EXPECT_EQ(counter->total, 11) << "onRelease";
    EXPECT_EQ(counter->hits, 1) << "onClick";
    // The finger is now 50 units left of the knob's centre at x 70, the full travel, hence -1.
    EXPECT_FLOAT_EQ(stick->horizontal(), -1.f) << "the finger that took the stick keeps it";
    // Plays frames 5 and 6. Finger 3 lands at (600, 60), inside the button's 560..620 by 20..80,
    // and lifts in the same frame, so the release of "Jump" shows only in frame 7.
    w.h.step(2);  // frame 6: a tap shorter than a frame holds "Jump" for that frame
    EXPECT_TRUE(in.buttonDown("Jump"));
    EXPECT_EQ(counter->hits, 2);
    w.h.step(1);
    EXPECT_TRUE(in.buttonUp("Jump"));
    EXPECT_EQ(w.engine().input().lastDevice(), "touch");
}

// The script names just pad:a and pad:leftx; "Jump" and "Horizontal" must follow from them. No
// line exists for frame 1, which shows that a value holds until another line changes it.
TEST(InputScript, PadButtonsAndSticksReachTheNamedInputsAndTheMenus) {
    test::RenderWorld w;
    ASSERT_TRUE(w.room(kControls));
    std::string err;
    auto script = parseInputScript("0 pad:a 1\n0 pad:leftx -0.5\n2 pad:a 0\n2 pad:leftx 0\n", "pad.txt", err);
    ASSERT_TRUE(script) << err;
    w.h.setScript(*script);
    const Input& in = w.engine().input();
    // A reference, so each check below sees the state of the frame just stepped.
    const UiState& ui = w.engine().presenter().ui();
    w.h.step(1);
    EXPECT_TRUE(in.buttonDown("Jump"));
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), -0.5f);
    // Comparing the whole set also shows that the stick, half over in the same frame, adds no
    // press of its own.
    EXPECT_EQ(ui.padPressed, std::set<std::string>{"a"}) << "menus see the press";
    EXPECT_EQ(in.lastDevice(), "gamepad");
    w.h.step(1);
    EXPECT_TRUE(in.button("Jump"));
    EXPECT_TRUE(ui.padPressed.empty()) << "pressed once, then held";
    w.h.step(1);
    EXPECT_TRUE(in.buttonUp("Jump"));
    // The axis is back at exactly 0 in the frame that says so, with no easing.
    EXPECT_EQ(in.axis("Horizontal"), 0.f);
}

}  // namespace
