// The small engine services: maths helpers, the random source, the
// preferences store and named input.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace ew;

using test::TempFolder;

// ---- Maths ----

TEST(Maths, RoundHalfEvenSendsHalvesToTheEvenNeighbour) {
    // Only exact ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.4999 and
    // 2.5001 go to the nearer integer. The negative ties mirror the positive ones, so neither
    // plain truncation nor rounding halves up would pass.
    const std::pair<double, int> cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2},
        {2.4999, 2}, {2.5001, 3}, {-0.4, 0}, {-1.6, -2}, {7.0, 7}};
    for (auto [v, want] : cases) EXPECT_EQ(roundHalfEven(v), want) << v;
}

TEST(Maths, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(moveTowards(0.f, 10.f, 3.f), 3.f);
    // The gap is 1 and the step 3, so the result is the target 10 and not 12. The next call does
    // the same downwards, with a step of 50 over a gap of 20.
    EXPECT_FLOAT_EQ(moveTowards(9.f, 10.f, 3.f), 10.f);
    EXPECT_FLOAT_EQ(moveTowards(10.f, -10.f, 50.f), -10.f);
    EXPECT_FLOAT_EQ(moveTowards(1.f, 5.f, -2.f), 1.f);  // a negative step stays put

    Vec2 p{0, 0};
    // The distance is 5, so two steps cover 4 and the third lands. The other seven must leave p
    // exactly on the target, which is why the comparison below allows no tolerance.
    for (int i = 0; i < 10; ++i) p = moveTowards(p, Vec2{3, 4}, 2.f);
    EXPECT_EQ(p, (Vec2{3, 4}));
    // The step is measured along the line, not per component: 2.5 is half the length of (3, 4),
    // giving (1.5, 2).
    Vec2 step = moveTowards(Vec2{0, 0}, Vec2{3, 4}, 2.5f);
    EXPECT_FLOAT_EQ(step.x, 1.5f);
    EXPECT_FLOAT_EQ(step.y, 2.f);
    EXPECT_EQ(moveTowards(Vec3{1, 1, 1}, Vec3{1, 1, 2}, 5.f), (Vec3{1, 1, 2}));
}

TEST(Maths, SlerpTurnsDirectionAndBlendsLength) {
    Vec3 a{2, 0, 0}, b{0, 4, 0};
    EXPECT_NEAR((slerp(a, b, 0) - a).length(), 0, 1e-5);
    EXPECT_NEAR((slerp(a, b, 1) - b).length(), 0, 1e-5);
    // Lengths 2 and 4 at a right angle should give length 3 at 45 degrees, about (2.12, 2.12, 0).
    // A straight blend would give (1, 2, 0), which fails both checks.
    Vec3 mid = slerp(a, b, 0.5f);
    EXPECT_NEAR(mid.length(), 3.f, 1e-5);  // length blends linearly
    EXPECT_NEAR(mid.x, mid.y, 1e-5);       // direction at 45 degrees

    // Opposite vectors still turn through a half turn with the length kept.
    Vec3 half = slerp(Vec3{1, 0, 0}, Vec3{-1, 0, 0}, 0.5f);
    // A straight blend of opposite vectors would pass through zero here. Only the length and x are
    // checked, which leaves open the plane the turn takes.
    EXPECT_NEAR(half.length(), 1.f, 1e-5);
    EXPECT_NEAR(half.x, 0.f, 1e-5);
    // A zero vector at one end blends straight.
    Vec3 fromZero = slerp(Vec3{}, Vec3{0, 2, 0}, 0.5f);
    EXPECT_NEAR(fromZero.y, 1.f, 1e-6);
    // A zero vector has no direction, and dividing by its length would yield NaN; with both ends
    // zero the result must still be a number.
    EXPECT_FALSE(std::isnan(slerp(Vec3{}, Vec3{}, 0.5f).x));
}

TEST(Maths, SlerpAngleTakesTheShorterArc) {
    // The result counts on from the first angle and is not wrapped: 350 to 10 is a turn of +20, so
    // halfway is 360, not 0.
    EXPECT_FLOAT_EQ(slerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(slerpAngle(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(slerpAngle(0, 90, 0.5f), 45);
    // The raw difference is 340, so the shorter way is -20 and the full turn ends at -190. That is
    // the same direction as 170 but not the same number; turnTowards differs here and returns the
    // target as given.
    EXPECT_FLOAT_EQ(slerpAngle(-170, 170, 1.f), -190);
    EXPECT_FLOAT_EQ(slerpAngle(30, 60, 0), 30);
}

TEST(Maths, TurnTowardsGoesTheShorterWayAndLandsExactly) {
    struct Case { const char* name; float from, to, step, want; };
    // Until it lands, the angle runs on unwrapped: 179.5 towards -170 is 10.5 upwards, so one step
    // gives 180.5. On landing the target's own number comes back: 350 to 10 with a step of 30
    // gives 10, not 370.
    const Case cases[] = {
        {"a plain step counter-clockwise", 0, 90, 1, 1},
        {"a plain step clockwise", 90, 0, 1, 89},
        {"over zero the short way up", 350, 10, 5, 355},
        {"over zero the short way down", 10, 350, 5, 5},
        {"within one step: exactly the target", 359.5f, 0.25f, 1, 0.25f},
        {"landing keeps the target as given", 350, 10, 30, 10},
        {"exactly one step away", 44, 45, 1, 45},
        {"whole turns apart count as none", 725, 5, 1, 5},
        {"a half turn goes counter-clockwise", 0, 180, 10, 10},
        {"the result is not wrapped", 179.5f, -170, 1, 180.5f},
        {"a negative step stays put", 30, 60, -2, 30},
        {"no step, already there", 90, 90, 0, 90},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(turnTowards(c.from, c.to, c.step), c.want) << c.name;

    // One degree a frame reaches a target a quarter turn away in 90 frames, and stays.
    float a = 0;
    for (int i = 0; i < 89; ++i) a = turnTowards(a, -90, 1);
    EXPECT_FLOAT_EQ(a, -89);
    a = turnTowards(a, -90, 1);
    // Compared exactly, unlike the steps before: landing must return the target itself, so that a
    // further call finds nothing left to turn.
    EXPECT_EQ(a, -90);
    EXPECT_EQ(turnTowards(a, -90, 1), -90);
}

TEST(Maths, OneDecimalTextAndParsing) {
    // -0.02 rounds to zero and must lose its sign, as must -0. 2.96 shows the carry into the whole
    // part.
    const std::pair<float, const char*> formats[] = {
        {0.3f, "0.3"}, {-1.f, "-1.0"}, {12.f, "12.0"}, {-0.02f, "0.0"}, {-0.f, "0.0"}, {2.96f, "3.0"}};
    for (auto [v, want] : formats) EXPECT_EQ(formatOneDecimal(v), want) << v;

    const std::pair<const char*, float> good[] = {{"1.5", 1.5f}, {"-2", -2.f}, {"0.25", 0.25f}, {"1e3", 1000.f}};
    for (auto [text, want] : good) {
        auto v = parseFloat(text);
        // Must stop the test on failure, because the next check dereferences the optional.
        ASSERT_TRUE(v) << text;
        EXPECT_FLOAT_EQ(*v, want) << text;
    }
    // The whole text has to be one finite number with a point as decimal mark: blanks at either
    // end, trailing letters, nan and the infinities are refused. 1e99 is well formed but beyond
    // the range of a float.
    for (const char* bad : {"", " 1.5", "1.5 ", "1,5", "abc", "1.5x", "nan", "inf", "-inf", "1e99"})
        EXPECT_FALSE(parseFloat(bad)) << '"' << bad << '"';
}

// ---- RandomSource ----

TEST(RandomSource, RangesIncludeBothEnds) {
    Random r(1234);
    bool sawLo = false, sawHi = false;
    // With five possible values, 2000 draws make missing either end practically impossible for an
    // even source, and the fixed seed keeps the outcome the same from run to run.
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        sawLo |= v == 3;
        sawHi |= v == 7;
    }
    EXPECT_TRUE(sawLo && sawHi);
    EXPECT_EQ(r.range(5, 5), 5);
    // Bounds given in reverse order are accepted and mean the same range.
    int swapped = r.range(7, 3);
    EXPECT_TRUE(swapped >= 3 && swapped <= 7);

    for (int i = 0; i < 2000; ++i) {
        // The float arguments pick the floating-point overload, whose upper bound may itself be
        // returned, as may 1 from value().
        float f = r.range(-2.f, 0.5f);
        ASSERT_GE(f, -2.f);
        ASSERT_LE(f, 0.5f);
        float u = r.value();
        ASSERT_GE(u, 0.f);
        ASSERT_LE(u, 1.f);
    }
}

TEST(RandomSource, SameSeedRepeats) {
    Random a(99), b(99);
    // The two sources draw in turn, so this also fails if they share state instead of each keeping
    // its own.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
}

// ---- Prefs ----

TEST(Prefs, MissingKeysAndWrongTypesReadAsTheFallback) {
    Prefs p;
    EXPECT_EQ(p.getInt("coins"), 0);
    EXPECT_EQ(p.getString("name"), "");
    EXPECT_FALSE(p.hasKey("coins"));
    p.setString("coins", "lots");
    // The stored text is not an integer, so the caller's fallback is returned. Reading leaves the
    // entry alone: the JSON below still holds "lots".
    EXPECT_EQ(p.getInt("coins", 7), 7);
    p.setInt("level", 3);
    EXPECT_EQ(p.getString("level", "none"), "none");
    EXPECT_TRUE(p.dirty());
    EXPECT_EQ(p.toJson(), nlohmann::json::parse(R"({"coins":"lots","level":3})"));
    p.deleteKey("coins");
    EXPECT_FALSE(p.hasKey("coins"));
}

TEST(Prefs, ValuesRoundTripThroughTheFile) {
    TempFolder dir("prefs_roundtrip");
    std::string path = dir.file("sub/folder/save.json");  // folders are created
    {
        FilePrefs p(path);
        // A file that does not exist yet is a normal first start, not a problem; an empty file,
        // tested further down, is one.
        EXPECT_EQ(p.problem(), "");
        p.setInt("level", 12);
        // The lowest 32-bit value has no positive counterpart in the same type, so it catches code
        // that handles sign and digits apart.
        p.setInt("low", INT32_MIN);
        p.setString("name", "Zoë \"the\" brave");
        ASSERT_TRUE(p.save());
        EXPECT_FALSE(p.dirty());
    }
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    std::string error;
    EXPECT_TRUE(FilePrefs::parse(dir.read("sub/folder/save.json"), error)) << error;

    // A second store on the same path can only know these values from the file.
    FilePrefs again(path);
    EXPECT_EQ(again.problem(), "");
    EXPECT_EQ(again.getInt("level"), 12);
    EXPECT_EQ(again.getInt("low"), INT32_MIN);
    EXPECT_EQ(again.getString("name"), "Zoë \"the\" brave");
}

TEST(Prefs, DamagedFileIsKeptAsideAndReported) {
    // Each text is paired with words the report must contain. 2147483648 is one above the largest
    // 32-bit integer, and a fraction or a boolean is refused with the name of its key.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"level\": 3", "not valid JSON"},
        {"[1, 2]", "expected an object"},
        {"{\"level\": 1.5}", "\"level\""},
        {"{\"level\": true}", "\"level\""},
        {"{\"level\": 2147483648}", "32-bit"},
        {"", "not valid JSON"},
        {"{\"level\": 1e400}", "not valid JSON"},  // the JSON library throws a different error here
    };
    TempFolder dir("prefs_damaged");
    std::string path = dir.file("save.json");
    dir.write("save.json.damaged", "an older damaged file");
    // The plain name is already taken by the older file, so numbering starts at 2 and the seven
    // cases end at 8.
    int copy = 2;
    for (auto [text, fault] : cases) {
        // Written afresh each round, since loading moves the damaged file away from this path.
        dir.write("save.json", text);
        FilePrefs p(path);
        EXPECT_NE(p.problem().find(path), std::string::npos) << p.problem();
        EXPECT_NE(p.problem().find(fault), std::string::npos) << p.problem();
        EXPECT_TRUE(p.values().empty());
        EXPECT_FALSE(fs::exists(path));
        // Each damaged file is kept under the next free number; none replaces another.
        const std::string aside = "save.json.damaged." + std::to_string(copy++);
        EXPECT_EQ(dir.read(aside), text);
        EXPECT_NE(p.problem().find(aside), std::string::npos) << p.problem();
    }
    EXPECT_EQ(dir.read("save.json.damaged"), "an older damaged file");
}

TEST(Prefs, FailedSaveKeepsTheOldFile) {
    TempFolder dir("prefs_failed");
    std::string path = dir.file("save.json");
    FilePrefs p(path);
    p.setInt("level", 1);
    ASSERT_TRUE(p.save());
    std::string before = dir.read("save.json");

    // The temporary name is taken by a folder: nothing can be written (even as root).
    fs::create_directory(path + ".tmp");
    p.setInt("level", 2);
    EXPECT_FALSE(p.save());
    // The change still counts as unsaved, so a caller can tell that a later save is needed.
    EXPECT_TRUE(p.dirty());
    EXPECT_EQ(dir.read("save.json"), before);

    // A parent that is a file cannot become a folder.
    FilePrefs blocked(dir.file("save.json/inner.json"));
    blocked.setInt("x", 1);
    EXPECT_FALSE(blocked.save());
    EXPECT_EQ(dir.read("save.json"), before);
}

// ---- InputBindings ----

namespace {

RawInput keys(std::initializer_list<const char*> names) {
    RawInput r;
    for (const char* n : names) r.keys.insert(n);
    return r;
}

}  // namespace

TEST(InputBindings, KeyboardAxisReadsWholeSteps) {
    Input in;
    // Opposite directions cancel even across different bindings: "a" gives -1 and "right" gives
    // +1, which sum to 0.
    const std::pair<RawInput, float> cases[] = {
        {keys({}), 0.f}, {keys({"left"}), -1.f}, {keys({"d"}), 1.f},
        {keys({"left", "right"}), 0.f}, {keys({"a", "right"}), 0.f}};
    for (const auto& [raw, want] : cases) {
        in.beginFrame(raw);
        EXPECT_EQ(in.axis("Horizontal"), want);
    }
    in.beginFrame(keys({"up"}));
    EXPECT_EQ(in.axis("Vertical"), 1.f);
}

TEST(InputBindings, StickHasADeadZoneAndKeysWin) {
    Input in;
    RawInput r;
    r.padAxes["leftx"] = 0.15f;
    in.beginFrame(r);
    EXPECT_EQ(in.axis("Horizontal"), 0.f);
    r.padAxes["leftx"] = 0.6f;
    r.padAxes["lefty"] = 0.5f;  // SDL: down is positive
    in.beginFrame(r);
    // Past the dead zone the stick value comes through as it is, not rescaled from the edge of the
    // zone.
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.6f);
    EXPECT_FLOAT_EQ(in.axis("Vertical"), -0.5f);
    EXPECT_EQ(in.lastDevice(), "gamepad");
    // The stick stays at 0.6 in the same snapshot, so the -1 below shows the key overriding it,
    // not adding to it. The forced axis then overrides both.
    r.keys.insert("left");
    in.beginFrame(r);
    EXPECT_EQ(in.axis("Horizontal"), -1.f);
    EXPECT_EQ(in.lastDevice(), "keys");
    r.forcedAxes["Horizontal"] = 0.25f;
    in.beginFrame(r);
    EXPECT_EQ(in.axis("Horizontal"), 0.25f);
}

TEST(InputBindings, PressedAndReleasedAcrossFrames) {
    Input in;
    in.beginFrame(keys({"space"}));
    EXPECT_TRUE(in.buttonDown("Jump"));
    EXPECT_TRUE(in.button("Jump"));
    // The snapshot holds "space", so key queries ignore case.
    EXPECT_TRUE(in.keyDown("Space"));
    EXPECT_TRUE(in.anyDown());

    RawInput pad;
    pad.padButtons.insert("a");  // the same button from the pad: still held, not pressed again
    in.beginFrame(pad);
    EXPECT_TRUE(in.button("Jump"));
    EXPECT_FALSE(in.buttonDown("Jump"));
    // Keys have edges of their own: the key was let go in this frame although the button it is
    // bound to stayed held through the pad.
    EXPECT_TRUE(in.keyUp("space"));

    in.beginFrame(RawInput{});
    EXPECT_TRUE(in.buttonUp("Jump"));
    EXPECT_FALSE(in.button("Jump"));
    EXPECT_FALSE(in.anyDown());

    RawInput forced;
    forced.forcedButtons.insert("Fire1");
    in.beginFrame(forced);
    EXPECT_TRUE(in.buttonDown("Fire1"));
}

TEST(InputBindings, BindingsFileReplacesEntriesAndReportsFaults) {
    TempFolder dir("bindings");
    // Knows just the four key names this test needs; the loader asks it whether a name in the file
    // is a real key.
    auto isKey = [](const std::string& n) { return n == "space" || n == "j" || n == "left" || n == "right"; };
    std::string error;

    dir.write("good.json", R"({
        // comments are allowed
        "buttons": {"Jump": {"keys": ["J"], "padButtons": ["y"]}},
        "axes": {"Vertical": {"padAxis": "righty"}}
    })");
    auto b = loadBindings(dir.file("good.json"), error, isKey);
    ASSERT_TRUE(b) << error;
    // The file says "J"; names are stored in lower case.
    EXPECT_EQ(b->buttons.at("Jump").keys, std::vector<std::string>{"j"});
    // An entry the file does not mention keeps its default.
    EXPECT_EQ(b->buttons.at("Fire1").keys, Bindings::defaults().buttons.at("Fire1").keys);
    EXPECT_TRUE(b->axes.at("Vertical").negativeKeys.empty());  // replaced whole
    EXPECT_TRUE(b->axes.at("Vertical").invertPad);

    const std::pair<const char*, std::vector<const char*>> faults[] = {
        {R"({"buttons": {"Jump": {"keys": ["spaec"]}}})", {"buttons.Jump.keys", "spaec"}},
        {R"({"axes": {"Horizontal": {"negativePad": ["dpleeft"]}}})", {"axes.Horizontal.negativePad", "dpleeft"}},
        {R"({"axes": {"Horizontal": {"deadZone": "big"}}})", {"axes.Horizontal.deadZone"}},
        {R"({"buttons": {"Jump": {"key": ["space"]}}})", {"buttons.Jump.key", "unknown field"}},
        {R"({"buttons": {"Jump": )", {"not valid JSON"}},
    };
    for (const auto& [text, words] : faults) {
        dir.write("bad.json", text);
        // Cleared so that words left from the previous fault cannot satisfy the checks below.
        error.clear();
        EXPECT_FALSE(loadBindings(dir.file("bad.json"), error, isKey)) << text;
        EXPECT_NE(error.find(dir.file("bad.json")), std::string::npos) << error;
        for (const char* w : words) EXPECT_NE(error.find(w), std::string::npos) << error;
    }
}
