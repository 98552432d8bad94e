// Animation state machines: events once per pass, once-clips and their
// followers, events aimed at a nearby object, frames on UI images, opacities
// per frame, and the messages for broken animation files.
#include <gtest/gtest.h>

#include "platform/render/animator.h"
#include "platform/render/sprite.h"
#include "platform/render/ui.h"
#include "render_test_util.h"

using namespace ew;
using ew::test::Counter;

namespace {

constexpr const char* kSet = R"({
  "sheet": "strip.sheet.json",
  "states": { "0": "walk", "3": "attack", "5": "fall", "7": "strike" },
  "clips": {
    "walk":   { "frames": [0, 1, 2, 3], "fps": 10, "loop": true,
                "events": [ { "frame": 2, "call": "Hit" } ] },
    "attack": { "frames": [3, 2, 1], "fps": 10, "loop": false, "next": "walk",
                "events": [ { "frame": 1, "call": "Add", "arg": 100 } ] },
    "fall":   { "frames": [1, 2], "fps": 10, "loop": false },
    "strike": { "frames": [0, 1], "fps": 10, "loop": false,
                "events": [ { "frame": 1, "call": "SetAnimState", "arg": 0 }, { "frame": 1, "call": "Hit" } ] }
  }
})";

// An animated object with a counter that the events call.
struct Rig {
    test::RenderWorld w;
    Animator* anim = nullptr;
    Counter* counter = nullptr;
    SpriteRenderer* sprite = nullptr;
    Rig() {
        EXPECT_TRUE(w.room(R"({"objects": [{"name": "hero", "behaviours": [
            {"type": "SpriteRenderer"}, {"type": "Animator"}, {"type": "Counter"}]}]})"));
        anim = w.get<Animator>("hero");
        counter = w.get<Counter>("hero");
        sprite = w.get<SpriteRenderer>("hero");
        std::string error;
        auto set = parseAnimSet(kSet, "art/strip.anim.json", error);
        EXPECT_TRUE(set) << error;
        anim->useSet(set);
    }
};

struct AnimTest : ::testing::Test, Rig {};

TEST_F(AnimTest, EventFiresOncePerPassAtItsFrame) {
    // Frame 2 of the walk is reached at 0.2 s, 0.6 s and 1.0 s: three passes
    // in 1.1 s, whether the time comes in frames or in big steps.
    w.h.step(66);
    EXPECT_EQ(counter->hits, 3) << "60 frames a second";

    struct Case { float step; int steps; int hits; } cases[] = {{0.35f, 3, 3}, {1.05f, 1, 3}, {0.05f, 6, 1}};
    for (const Case& c : cases) {
        Rig r;
        r.w.h.step(1);  // enters the state (frame 0)
        int before = r.counter->hits;
        for (int i = 0; i < c.steps; ++i) r.anim->advance(c.step);
        EXPECT_EQ(r.counter->hits - before, c.hits) << c.steps << " steps of " << c.step << " s";
    }
}

TEST_F(AnimTest, OnceClipHandsOverToItsFollower) {
    w.h.step(1);
    anim->setInt("AnimState", 3);
    w.h.step(1);
    EXPECT_EQ(anim->currentClip(), "attack");
    EXPECT_EQ(sprite->picture.path, "art/strip.sheet.json#3");
    w.h.step(20);  // the attack lasts 0.3 s
    EXPECT_EQ(anim->currentClip(), "walk");
    EXPECT_EQ(counter->total, 100) << "the attack's event fired once";
    EXPECT_EQ(anim->AnimState, 3) << "the parameter keeps its value";

    // Setting the same value again while the follower plays attacks again;
    // a plain field write of the same value does not.
    anim->setInt("AnimState", 3);
    w.h.step(1);
    EXPECT_EQ(anim->currentClip(), "attack");
    w.h.step(20);
    EXPECT_EQ(counter->total, 200);

    // A once-clip without a follower holds its last frame.
    anim->AnimState = 5;
    w.h.step(30);
    EXPECT_EQ(anim->currentClip(), "fall");
    EXPECT_TRUE(anim->finished());
    EXPECT_EQ(sprite->picture.path, "art/strip.sheet.json#2");
}

TEST_F(AnimTest, EveryEventOfAFrameFiresEvenWhenOneChangesTheClip) {
    w.h.step(1);
    anim->setInt("AnimState", 7);
    w.h.step(10);
    EXPECT_EQ(anim->currentClip(), "walk") << "the first event ended the strike";
    EXPECT_GE(counter->hits, 1) << "the second event of the same frame fired too";
}

TEST(AnimData, BrokenFilesNameTheFileAndTheEntry) {
    struct Case { const char* text; const char* says; } cases[] = {
        {"{ nope", "art/x.anim.json: not valid JSON"},
        {R"({"sheet": "s.json", "clips": {"a": {"frames": []}}})", "clips.a.frames"},
        {R"({"sheet": "s.json", "clips": {"a": {"frames": [0], "next": "b"}}})", "clips.a.next: no clip \"b\""},
        {R"({"sheet": "s.json", "states": {"1": "zz"}, "clips": {"a": {"frames": [0]}}})", "states.1: no clip \"zz\""},
        {R"({"sheet": "s.json", "clips": {"a": {"frames": [0, 1], "events": [{"frame": 2, "call": "X"}]}}})",
         "clips.a.events[0]: frame 2 is outside"},
        {R"({"sheet": "s.json", "clips": {"a": {"frames": [0], "turn": "b"}, "b": {"frames": [1], "loop": true}}})",
         "clips.a.turn: \"b\" must be a once-clip whose next is \"a\""},
        {R"({"sheet": "s.json", "clips": {"a": {"frames": [0], "from": {"c": "zz"}}}})", "clips.a.from.c: no clip \"zz\""},
        {R"({"sheet": "s.json", "clips": {"a": {"frames": [0, 1], "alpha": [1]}}})", "clips.a.alpha: expected an opacity"},
        {R"({"clips": {"a": {"frames": [0], "alpha": [1.5]}}})", "clips.a.alpha: expected an opacity"},
        {R"({"clips": {"a": {"frames": [0]}}})", "clips.a: no sheet"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseAnimSet(c.text, "art/x.anim.json", error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.rfind("art/x.anim.json", 0), 0u) << error;
    }
}

TEST_F(AnimTest, EventWithoutOperationIsLoggedOnce) {
    std::string error;
    auto set = parseAnimSet(R"({"sheet": "s.json", "clips": {"a": {"frames": [0, 1], "fps": 10,
        "events": [{"frame": 1, "call": "NoSuchOp"}]}}})", "art/y.anim.json", error);
    ASSERT_TRUE(set) << error;
    anim->useSet(set);
    w.engine().log().clear();
    w.h.step(60);
    int lines = 0;
    for (auto& l : w.engine().log().lines())
        if (l.find("NoSuchOp") != std::string::npos) {
            ++lines;
            EXPECT_NE(l.find("art/y.anim.json"), std::string::npos) << l;
        }
    EXPECT_EQ(lines, 1);
}

// An event with a target reaches an object near the animated one: below it,
// or below its nearest ancestor that has that path; a target nowhere near is
// logged once. An animator on a UI image (no sprite) shows its frames there.
TEST(AnimTargets, EventsReachTheirTargetAndUIImagesAnimate) {
    test::RenderWorld w;
    ASSERT_TRUE(w.room(R"({"objects": [{"name": "owner", "children": [
        {"name": "sprite", "behaviours": [{"type": "SpriteRenderer"}, {"type": "Animator"}]},
        {"name": "number", "behaviours": [{"type": "Counter"}]}]},
      {"name": "overlay", "behaviours": [{"type": "UIRect"}, {"type": "UIImage"}, {"type": "Animator"}]}]})"));
    std::string error;
    auto set = parseAnimSet(R"({"sheet": "strip.sheet.json", "clips": {"a": {"frames": [0, 1, 2], "fps": 10, "loop": false,
        "events": [{"frame": 1, "call": "Hit", "target": "number"}, {"frame": 2, "call": "Hit", "target": "nobody"}]}}})",
                            "art/t.anim.json", error);
    ASSERT_TRUE(set) << error;
    w.get<Animator>("owner/sprite")->useSet(set);
    w.get<Animator>("overlay")->useSet(set);
    w.engine().log().clear();
    w.h.step(30);  // past the clip's three frames, which it then holds
    EXPECT_EQ(w.get<Counter>("owner/number")->hits, 1);  // the overlay has no "number" near it
    int lines = 0;
    for (auto& l : w.engine().log().lines()) lines += l.find("\"nobody\"") != std::string::npos;
    EXPECT_EQ(lines, 2);  // once for each animated object
    EXPECT_EQ(w.get<UIImage>("overlay")->picture.path, "art/strip.sheet.json#2");
}

// A clip's opacities fade the picture frame by frame, on a UI image as on a
// sprite; a clip of opacities alone keeps the picture it finds, and a clip
// without them leaves the opacity where it is.
TEST(AnimAlpha, OpacitiesPerFrameFadeThePicture) {
    test::RenderWorld w;
    ASSERT_TRUE(w.room(R"({"objects": [
      {"name": "overlay", "behaviours": [{"type": "UIRect"}, {"type": "UIImage", "picture": "art/glow.svg"}, {"type": "Animator"}]},
      {"name": "sprite", "behaviours": [{"type": "SpriteRenderer", "picture": "art/glow.svg"}, {"type": "Animator"}]}]})"));
    std::string error;
    auto set = parseAnimSet(R"({"states": {"0": "out", "1": "hold", "2": "framed"},
      "clips": {"out":    {"frames": [0, 1, 2], "fps": 10, "loop": false, "alpha": [1, 0.5, 0.25]},
                "hold":   {"frames": [0], "sheet": "strip.sheet.json"},
                "framed": {"frames": [1, 2], "fps": 10, "loop": false, "sheet": "strip.sheet.json", "alpha": [0.8, 0]}}})",
                            "art/fade.anim.json", error);
    ASSERT_TRUE(set) << error;
    Animator* anims[] = {w.get<Animator>("overlay"), w.get<Animator>("sprite")};
    Color* colors[] = {&w.get<UIImage>("overlay")->color, &w.get<SpriteRenderer>("sprite")->color};
    PictureRef* pictures[] = {&w.get<UIImage>("overlay")->picture, &w.get<SpriteRenderer>("sprite")->picture};
    for (Animator* a : anims) a->useSet(set);
    struct Step { int frames; float alpha; const char* picture; } out[] = {
        {1, 1, "art/glow.svg"}, {6, 0.5f, "art/glow.svg"}, {6, 0.25f, "art/glow.svg"}, {30, 0.25f, "art/glow.svg"}};
    for (const Step& s : out) {
        w.h.step(s.frames);
        for (int i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(colors[i]->a, s.alpha) << i;
            EXPECT_EQ(pictures[i]->path, s.picture) << i;
        }
    }
    for (Animator* a : anims) a->setInt("AnimState", 1);
    w.h.step(2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(colors[i]->a, 0.25f) << "a clip without opacities leaves it";
        EXPECT_EQ(pictures[i]->path, "art/strip.sheet.json#0");
    }
    for (Animator* a : anims) a->setInt("AnimState", 2);
    w.h.step(1);
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(colors[i]->a, 0.8f);
    w.h.step(12);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(colors[i]->a, 0);
        EXPECT_EQ(pictures[i]->path, "art/strip.sheet.json#2");
    }
}

}  // namespace

// Lead-ins: a landing plays between the fall and the stand, a turn when the
// object's x scale changes sign, and the state asked meanwhile waits for them.
TEST(AnimLeadIns, LandingAndTurningPlayBeforeTheirClip) {
    test::RenderWorld w;
    ASSERT_TRUE(w.room(R"({"objects": [{"name": "hero", "behaviours": [{"type": "SpriteRenderer"}, {"type": "Animator"}]}]})"));
    Animator* anim = w.get<Animator>("hero");
    std::string error;
    auto set = parseAnimSet(R"({"sheet": "strip.sheet.json", "states": {"0": "stand", "2": "air"},
      "clips": {"stand": {"frames": [0], "loop": true, "from": {"air": "land"}, "turn": "turn"},
                "air":   {"frames": [1], "loop": true},
                "land":  {"frames": [2, 3], "fps": 10, "loop": false, "next": "stand"},
                "turn":  {"frames": [4], "fps": 10, "loop": false, "next": "stand"}}})",
                            "art/strip.anim.json", error);
    ASSERT_TRUE(set) << error;
    anim->useSet(set);
    w.h.step(2);
    EXPECT_EQ(anim->currentClip(), "stand") << "no lead-in from nothing";
    anim->setInt("AnimState", 2);
    w.h.step(2);
    for (int i = 0; i < 3; ++i) {  // the game asks for the stand every frame
        anim->setInt("AnimState", 0);
        w.h.step(1);
        EXPECT_EQ(anim->currentClip(), "land");
    }
    w.h.step(12);
    EXPECT_EQ(anim->currentClip(), "stand") << "the landing hands over after its 0.2 s";
    GameObject* hero = w.h.engine().scene().find("hero");
    hero->localScale = {-1, 1, 1};
    w.h.step(1);
    EXPECT_EQ(anim->currentClip(), "turn");
    w.h.step(8);
    EXPECT_EQ(anim->currentClip(), "stand");
    anim->setInt("AnimState", 2);
    hero->localScale = {1, 1, 1};
    w.h.step(1);
    EXPECT_EQ(anim->currentClip(), "air") << "a clip without a turn keeps playing";
}
