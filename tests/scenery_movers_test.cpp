// Moving scenery in scenery_lab: the gliders never pass their point and stay
// there, their hold flags, the shadow's turning, the bob, the glint's cycle,
// the scrolling star field and the running water.
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemies_lab.h"
#include "platform/core/tile_grid.h"
#include "platform/render/sprite.h"
#include "scenery/AnimStarfield.h"
#include "scenery/DirectionalMovementBreaker.h"
#include "scenery/FloatingEffect.h"
#include "scenery/LandscapeMover.h"
#include "scenery/ObjectMoverBehavior.h"
#include "scenery/SimpleMovementBreaker.h"
#include "scenery/SnineAnimationBehavior.h"

using namespace ew;
using namespace ew::test;

namespace {

class SceneryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.h.loadRoom("scenery_lab"));
        EXPECT_EQ(lab.errors(), "");
    }
    GameObject* obj(const char* name) { return lab.scene().findAny(name); }
    double now() { return lab.engine().time().gameTime; }
    CombatLab lab;
};

// Each glider of the lab, with where it must end up and how fast it may go.
struct Glider {
    const char* name;
    const char* goal;
    float speed;
    bool levelOnly;  // only its x goes to the goal's
};
const Glider kGliders[] = {{"gate_left", "gate_left_open", 6, false},
                           {"gate_right", "gate_right_open", 6, false},
                           {"lift", "liftTop", 20, false},
                           {"landscape", "landscapeEnd", 4, false},
                           {"shadow", "shadowGoal", 20, true},
                           {"shadowStill", "shadowStillGoal", 8, true}};

TEST_F(SceneryTest, GlidersMoveAtMostTheirSpeedNeverPassTheirPointAndStayThere) {
    const float step = 1.f / 60;
    struct Track {
        const Glider& g;
        GameObject* o;
        Vec3 start, goal;
        float left;
    };
    std::vector<Track> tracks;
    int frames = 0;
    for (const Glider& g : kGliders) {
        GameObject* o = obj(g.name);
        ASSERT_NE(o, nullptr) << g.name;
        const Vec3 start = o->position();
        Vec3 goal = obj(g.goal)->position();
        if (g.levelOnly) goal = {goal.x, start.y, start.z};
        const float dist = (goal - start).length();
        ASSERT_GT(dist, 1.f) << g.name;
        frames = std::max(frames, int(std::ceil(dist / (g.speed * step))));
        tracks.push_back({g, o, start, goal, dist});
    }
    // Every frame each one comes a full step nearer (less only for the last
    // piece of the way), never goes away from its point, so never past it,
    // and once there it stays.
    for (int f = 0; f < frames + 30; ++f) {
        std::vector<Vec3> before;
        for (Track& t : tracks) before.push_back(t.o->position());
        lab.h.step(1);
        for (size_t i = 0; i < tracks.size(); ++i) {
            Track& t = tracks[i];
            SCOPED_TRACE(std::string(t.g.name) + ", frame " + std::to_string(f));
            const Vec3 at = t.o->position();
            const float left = (t.goal - at).length();
            EXPECT_LE((at - before[i]).length(), t.g.speed * step + 1e-3f);
            EXPECT_LE(left, t.left + 1e-4f);
            EXPECT_NEAR(left, std::max(0.f, t.left - t.g.speed * step), 2e-3f);
            if (t.g.levelOnly) {
                EXPECT_EQ(at.y, t.start.y);
                EXPECT_EQ(at.z, t.start.z);
            }
            t.left = left;
        }
    }
    for (const Track& t : tracks) EXPECT_EQ(t.o->position(), t.goal) << t.g.name;
}

TEST_F(SceneryTest, HeldMoversStayAndGoOnWhenReleased) {
    struct Hold {
        const char* name;
        std::function<void(GameObject&, bool)> hold;
    };
    const Hold holds[] = {
        {"gate_left", [](GameObject& o, bool h) { o.get<game::ObjectMoverBehavior>()->canMove = !h; }},
        {"lift", [](GameObject& o, bool h) { o.get<game::DirectionalMovementBreaker>()->stopMovement = h; }},
        {"shadow", [](GameObject& o, bool h) { o.get<game::SimpleMovementBreaker>()->stopMovement = h; }},
    };
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.name);
        GameObject* o = obj(h.name);
        h.hold(*o, true);
        const Vec3 at = o->position();
        const Vec3 scale = o->localScale;
        lab.h.step(30);
        EXPECT_EQ(o->position(), at);
        EXPECT_EQ(o->localScale, scale);  // a held shadow does not turn either
        h.hold(*o, false);
        lab.h.step(2);
        EXPECT_NE(o->position(), at);
    }
}

TEST_F(SceneryTest, AShadowTurnsToFaceItsGoalUnlessItNeverTurns) {
    struct Case {
        float goalDx;  // goal's x from the shadow's
        bool facing;
        float startScale, scaleAfter;
    };
    const Case cases[] = {{+40, false, -1, 1}, {-40, false, 1, -1}, {0, false, -1, -1}, {0, false, 1, 1},
                          {+40, true, -1, -1}, {-40, true, 1, 1}};
    GameObject* shadow = obj("shadow");
    GameObject* goal = obj("shadowGoal");
    auto* walk = shadow->get<game::SimpleMovementBreaker>();
    for (const Case& c : cases) {
        SCOPED_TRACE("goal " + std::to_string(c.goalDx) + (c.facing ? ", never turns" : ""));
        shadow->localScale = {c.startScale, 1, 1};
        walk->facing = c.facing;
        const Vec3 at = shadow->position();
        goal->setPosition(Vec2{at.x + c.goalDx, at.y + 30});
        lab.h.step(1);
        EXPECT_EQ(shadow->localScale, (Vec3{c.scaleAfter, 1, 1}));
        // It walks toward the goal either way, level.
        EXPECT_EQ(shadow->position().x > at.x, c.goalDx > 0);
        EXPECT_EQ(shadow->position().x < at.x, c.goalDx < 0);
        EXPECT_EQ(shadow->position().y, at.y);
    }
}

TEST_F(SceneryTest, FloatersBobAboutTheirStartHeightByTheCosineOfGameTime) {
    struct Case {
        const char* name;
        Vec3 placed;  // as the room places it
        float duration;
    };
    const Case cases[] = {{"floatingKey", {480, 176}, 2.f}, {"ghost", {560, 200}, 1.5f}};
    struct Span {
        float lo = 1e9f, hi = -1e9f;
    };
    Span spans[2];
    for (int f = 0; f < 120; ++f) {
        lab.h.step(1);
        for (int i = 0; i < 2; ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            GameObject* o = obj(c.name);
            auto* bob = o->get<game::FloatingEffect>();  // CharFloatingEffect is the same bob
            ASSERT_NE(bob, nullptr);
            EXPECT_EQ(bob->duration, c.duration);
            EXPECT_EQ(bob->startY, c.placed.y);
            const float y = o->position().y;
            EXPECT_NEAR(y, c.placed.y + std::cos(2 * c.duration * now()) / 0.6f, 1e-3f);
            EXPECT_EQ(o->position().x, c.placed.x);
            spans[i].lo = std::min(spans[i].lo, y);
            spans[i].hi = std::max(spans[i].hi, y);
        }
    }
    // Two seconds hold a whole swing: 1/0.6 units either way.
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(spans[i].hi - cases[i].placed.y, 1 / 0.6f, 0.01f) << cases[i].name;
        EXPECT_NEAR(cases[i].placed.y - spans[i].lo, 1 / 0.6f, 0.01f) << cases[i].name;
    }
    // At the default 2 it turns 4 radians a second.
    EXPECT_NEAR(game::FloatingEffect::bobHeight(10, 2, kPi / 4), 10 + std::cos(kPi) / 0.6f, 1e-4f);
}

TEST_F(SceneryTest, TheGlintSweepsOverItsChestOnceEveryFiveSeconds) {
    GameObject* glint = obj("glint");
    const Vec3 idle = obj("glintStart")->position(), rest = obj("glintEnd")->position();
    const float speed = obj("shinyChest")->get<game::SnineAnimationBehavior>()->speed;
    lab.h.step(1);
    EXPECT_NEAR((glint->position() - rest).length(), 0, 1e-3f);  // from the start it rests at the end of its sweep
    const double t0 = now();
    std::vector<double> sweeps;
    auto run = [&](double seconds) {
        for (int f = 0; f < int(seconds * 60); ++f) {
            const float before = (glint->position() - rest).length();
            lab.h.step(1);
            const float left = (glint->position() - rest).length();
            if (left > before + 1) {  // put back at the start of the sweep, after this frame's glide
                sweeps.push_back(now() - t0);
                EXPECT_NEAR(left, (rest - idle).length(), 1e-3f);
            } else {
                EXPECT_NEAR(left, std::max(0.f, before - speed / 60), 1e-3f);
            }
        }
    };
    run(16.5);
    ASSERT_EQ(sweeps.size(), 3u);
    for (size_t i = 0; i < sweeps.size(); ++i) EXPECT_NEAR(sweeps[i], 5.0 * double(i + 1), 0.02);
    EXPECT_NEAR((glint->position() - rest).length(), 0, 1e-3f);  // swept across in a second and resting again

    // Hidden and shown again, it goes on glinting.
    obj("shinyChest")->setActive(false);
    lab.h.step(1);
    obj("shinyChest")->setActive(true);
    sweeps.clear();
    run(5.5);
    EXPECT_EQ(sweeps.size(), 1u);
}

TEST_F(SceneryTest, AStarFieldScrollsItsPictureFromTheOffsetItWasGivenAndWraps) {
    auto sky = std::make_shared<GameObject>("sky");
    auto sr = lab.engine().registry().create("SpriteRenderer");
    static_cast<SpriteRenderer*>(sr.get())->picture.path = "art/starfield.svg";
    static_cast<SpriteRenderer*>(sr.get())->textureOffset = {0.9f, 0.5f};
    sky->addBehaviour(std::move(sr));
    auto field = lab.engine().registry().create("AnimStarfield");
    auto* stars = static_cast<game::AnimStarfield*>(field.get());
    stars->speed_x = 0.5f;
    stars->speed_y = -0.25f;
    sky->addBehaviour(std::move(field));
    GameObject* o = lab.scene().add(std::move(sky));
    lab.h.step(60);  // one second of frame ticks after its start
    EXPECT_NEAR(stars->offset_x, 0.4f, 1e-3f);  // 0.9 + 0.5, wrapped
    EXPECT_NEAR(stars->offset_y, 0.25f, 1e-3f);
    EXPECT_EQ(o->get<SpriteRenderer>()->textureOffset, (Vec2{stars->offset_x, stars->offset_y}));
}

}  // namespace

// The pool's surface shows its four pictures in turn, 0.18 s each, all its
// cells together, and round again; the deep water under it stays.
TEST_F(SceneryTest, TheWaterSurfaceRunsThroughItsPicturesAndTheDeepWaterStays) {
    GameObject* water = obj("water");
    ASSERT_NE(water, nullptr);
    TileGrid* grid = water->get<TileGrid>();
    ASSERT_NE(grid, nullptr);
    auto cell = [&](int row, int col) { return grid->pictureAt(row, col) ? grid->pictureAt(row, col)->path : std::string(); };
    std::vector<std::string> seen;
    std::vector<double> since;
    for (int f = 0; f < 120; ++f) {
        lab.h.step(1);
        for (int col = 1; col < 5; ++col) ASSERT_EQ(cell(0, col), cell(0, 0));
        EXPECT_EQ(cell(1, 2), "art/sewers.svg#water_deep");
        if (seen.empty() || seen.back() != cell(0, 0)) {
            seen.push_back(cell(0, 0));
            since.push_back(now());
        }
    }
    ASSERT_GE(seen.size(), 10u);  // two seconds: eleven pictures shown
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], "art/sewers.svg#water_" + std::to_string((i + (seen[0].back() - '1')) % 4 + 1)) << i;
    for (size_t i = 2; i < since.size(); ++i) EXPECT_NEAR(since[i] - since[i - 1], 0.18, 1.0 / 60 + 1e-3) << i;
}

TEST_F(SceneryTest, TorchLightBreathesWithinItsRangeInStepsAndNotInStepWithItsNeighbour) {
    GameObject* near = obj("torch_near");
    GameObject* far = obj("torch_far");
    ASSERT_TRUE(near && far);
    auto* a = near->children().front()->get<SpriteRenderer>();
    auto* b = far->children().front()->get<SpriteRenderer>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->blend, BlendMode::Additive);
    std::set<float> seen;
    int apart = 0;
    for (int i = 0; i < 300; ++i) {  // five seconds
        lab.h.step(1);
        EXPECT_GE(a->color.a, 0.8f - 1e-4f);  // a fifth at most below its own brightness (1)
        EXPECT_LE(a->color.a, 1.f);
        EXPECT_FLOAT_EQ(a->color.a * 32, std::round(a->color.a * 32));
        seen.insert(a->color.a);
        apart += a->color.a != b->color.a;
    }
    EXPECT_GE(seen.size(), 3u) << "it wavers";
    EXPECT_LE(seen.size(), 8u) << "a few tints, not a new one every frame";
    EXPECT_GT(apart, 100) << "two torches do not pulse together";
}
