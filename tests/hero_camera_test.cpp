// The room camera: the follow point trails the player on whole units with a
// band of 40 units up and down and keeps a fast player in the middle of the
// view, the main camera stays inside the room's rectangle, and a room may ask
// for its own camera size. Motion is drawn evenly between physics steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "hero/BetterJump.h"
#include "hero/CameraFollow.h"
#include "hero/CameraSize.h"
#include "hero/Jump.h"
#include "hero/SceneRuller.h"
#include "hero_lab.h"
#include "platform/render/camera.h"
#include "platform/render/frame.h"
#include "platform/render/pictures.h"
#include "platform/services.h"

using namespace ew;

namespace {

// The hero pinned where the test puts it: no walking, no jumping, no gravity.
struct HeroCamera : ::testing::Test {
    test::HeroLab lab;
    void SetUp() override {
        ASSERT_TRUE(lab.load());
        lab.move()->enabled = false;
        lab.get<game::Jump>("Hero")->enabled = false;
        lab.get<game::BetterJump>("Hero")->enabled = false;
        lab.body()->setType(BodyType::Kinematic);
    }
    void putHero(Vec2 p) { lab.hero()->setPosition(p); }
    Vec3 follow() { return lab.obj("CameraTarget")->position(); }
    Vec3 camera() { return lab.obj("Main Camera")->position(); }
};


TEST_F(HeroCamera, FirstFrameSitsOnThePlayerRoundedHalfToEven) {
    struct Case { float x, y, wantX, wantY; };
    const Case cases[] = {{100.5f, 40.5f, 100, 40}, {101.5f, 41.5f, 102, 42}, {-0.5f, 7.4f, 0, 7}, {-2.5f, 7.6f, -2, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player at " << c.x << ", " << c.y);
        test::HeroLab fresh;
        ASSERT_TRUE(fresh.load());
        fresh.body()->setType(BodyType::Kinematic);
        fresh.move()->enabled = false;
        fresh.hero()->setPosition(Vec2{c.x, c.y});
        fresh.h.step(1);
        Vec3 f = fresh.obj("CameraTarget")->position();
        EXPECT_EQ(f.x, c.wantX);
        EXPECT_EQ(f.y, c.wantY) << "not the 32 units above that the start put it";
    }
}

TEST_F(HeroCamera, VerticalBandOfFortyUnits) {
    putHero({200, 100});
    lab.h.step(1);
    ASSERT_EQ(follow().y, 100);

    putHero({200, 61});  // 39 below
    lab.h.step(30);
    EXPECT_EQ(follow().y, 100) << "inside the band the camera keeps its height";

    putHero({200, 59});  // 41 below
    lab.h.step(1);
    EXPECT_LT(follow().y, 100);
    EXPECT_GE(follow().y, 100 - 100.f / 60 - 1e-3) << "at most 100 units per second";
    lab.h.step(60);
    EXPECT_LE(follow().y, 99) << "back within the band: about 40 above the player";
    EXPECT_GT(follow().y, 99 - 100.f / 60);
    EXPECT_EQ(follow().z, -10);

    const float y = follow().y;
    putHero({300, y});  // to the side, inside the band
    lab.h.step(1);
    EXPECT_NEAR(follow().x, 200 + 100.f / 60, 1e-3) << "sideways at most 100 units per second";
    EXPECT_EQ(follow().y, y);
    lab.h.step(60);
    EXPECT_EQ(follow().x, 300);

    putHero({300, y + 80});  // well above
    lab.h.step(120);
    EXPECT_GE(follow().y, y + 40) << "up until the player is within 40";
    EXPECT_LE(follow().y, y + 41 + 100.f / 60);
}

TEST_F(HeroCamera, NewRoomSnapsAgain) {
    putHero({200, 100});
    lab.h.step(1);
    putHero({600, 20});
    lab.get<game::CameraFollow>("CameraTarget")->lastSceneName = "scene_4";  // as if carried from the last room
    lab.h.step(1);
    EXPECT_EQ(follow().x, 600);
    EXPECT_EQ(follow().y, 20);
}

TEST_F(HeroCamera, MainCameraStaysInsideTheRoomRectangle) {
    // The test room's rectangle for the camera centre: x 53..907, y 88..136.
    lab.h.step(1);
    lab.obj("CameraTarget")->get<game::CameraFollow>()->enabled = false;
    auto aim = [&](Vec2 p) {
        lab.obj("CameraTarget")->setPosition(Vec3{p, -10});
        lab.h.step(1);
        return camera();
    };
    struct Case { const char* name; Vec2 target, want; };
    const Case cases[] = {
        {"inside", {300, 100}, {300, 100}},
        {"left of the room", {0, 100}, {53, 100}},
        {"right of the room", {1000, 120}, {907, 120}},
        {"below", {400, 0}, {400, 88}},
        {"above and right", {2000, 500}, {907, 136}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 p = aim(c.target);
        EXPECT_EQ(p.x, c.want.x);
        EXPECT_EQ(p.y, c.want.y);
        EXPECT_EQ(p.z, -10);
    }
    aim({300, 100});
    Vec3 p = aim({53, 136});
    EXPECT_EQ(p.x, 300) << "a target exactly on a bound leaves that axis alone";
    EXPECT_EQ(p.y, 100);
}

// The rectangle is for 16:9. A 4:3 screen (120 high, 160 a side across
// instead of 213) may go 53 units further out to each side, so its view ends
// where the 16:9 one does, on the room's walls and doors; a 21:9 screen keeps
// the rectangle, and so does a centre held at one point (an arena).
TEST_F(HeroCamera, NarrowScreensReachTheWallsAWideOneSees) {
    struct Screen : Presenter {
        float width;
        explicit Screen(float w) : width(w) {}
        Vec2 screenSize() const override { return {width, kScreenHeight}; }
    };
    struct Case { const char* name; float width; float minX, maxX; float target, want; } cases[] = {
        {"4:3, past the left", 480, 53, 907, -100, 53 - 160.f / 3},
        {"4:3, past the right", 480, 53, 907, 1000, 907 + 160.f / 3},
        {"4:3, inside", 480, 53, 907, 300, 300},
        {"21:9, past the left", 840, 53, 907, -100, 53},
        {"4:3, held at one point", 480, 300, 300, -100, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lab.engine().setPresenter(std::make_unique<Screen>(c.width));
        auto* ruller = lab.get<game::SceneRuller>("Main Camera");
        ruller->minX = c.minX;
        ruller->maxX = c.maxX;
        lab.h.step(1);
        lab.obj("CameraTarget")->get<game::CameraFollow>()->enabled = false;
        lab.obj("CameraTarget")->setPosition(Vec3{c.target, 100, -10});
        lab.h.step(1);
        EXPECT_NEAR(camera().x, c.want, 1e-3);
    }
}

TEST_F(HeroCamera, RoomCameraSize) {
    auto* cam = lab.get<Camera>("Main Camera");
    lab.h.step(2);
    EXPECT_EQ(cam->orthographicSize, 120) << "setSize false keeps the camera's own size";
    lab.obj("CameraSize")->call("SetCameraSize", 90.f);
    lab.h.step(1);
    EXPECT_EQ(cam->orthographicSize, 90);
    lab.get<game::CameraSize>("CameraSize")->size = 150;
    lab.obj("CameraSize")->setActive(false);
    lab.h.step(1);
    EXPECT_EQ(cam->orthographicSize, 90) << "without the object the size stays";
}

}  // namespace

// --- beyond the band: the hero stays in the middle of the view ----------------------

TEST_F(HeroCamera, FastPlayerNeverLeavesTheMiddleHalfOfTheView) {
    // The view is 240 high and 427 wide (16:9): the hero keeps within 60 units
    // up or down and 107 sideways of the follow point, however fast he goes.
    struct Case { const char* name; Vec2 velocity; };
    const Case cases[] = {
        {"a long fall at 500 units/s", {0, -500}},
        {"rising at 400 units/s", {0, 400}},
        {"running right at 300 units/s", {300, 0}},
        {"running left at 300 units/s", {-300, 0}},
    };
    const Vec2 inner{107, 60};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 at{400, 1000};
        putHero(at);
        lab.get<game::CameraFollow>("CameraTarget")->reposition = true;
        lab.h.step(1);
        Vec2 widest;
        for (int i = 0; i < 120; ++i) {
            at += c.velocity * (1.f / 60);
            putHero(at);
            lab.h.step(1);
            const Vec2 off = at - follow().xy();
            widest = {std::max(widest.x, std::fabs(off.x)), std::max(widest.y, std::fabs(off.y))};
        }
        EXPECT_LE(widest.x, inner.x + 0.5f);
        EXPECT_LE(widest.y, inner.y + 0.5f);
        EXPECT_GE(std::max(widest.x - inner.x, widest.y - inner.y), -1) << "the band and speed alone lose him";
    }
}

// --- smooth motion -----------------------------------------------------------------

// Where the hero is drawn on the virtual screen (his feet), from the frame the
// renderer would draw.
struct Drawn {
    Vec2 hero;
    float worldScale = 1;
};
Drawn drawnFrame(test::HeroLab& lab, PictureLibrary& pictures) {
    Frame f;
    buildFrame(lab.engine(), pictures, lab.engine().presenter().screenSize(), f);
    Drawn d;
    d.worldScale = f.worldScale;
    for (const DrawCmd& c : f.world)
        if (c.picture && c.picture->image == "art/hero.svg") d.hero = c.pos + c.center;
    return d;
}

TEST(SmoothMotion, WalkIsDrawnInEvenStepsAtEveryFrameRate) {
    for (float hz : {60.f, 120.f, 144.f}) {
        SCOPED_TRACE(testing::Message() << hz << " Hz");
        test::HeroLab lab;
        lab.engine().setHeadlessFrameTime(1.f / hz);
        ASSERT_TRUE(lab.start({40, 0}));
        PictureLibrary pictures(lab.engine().dataDir());
        // Walking left from x 40 the view is held at the room's left edge
        // (camera centre x 53): the screen shows the hero's own motion.
        lab.h.input().forcedAxes["Horizontal"] = -1;
        lab.h.step(int(hz / 4));
        const Drawn first = drawnFrame(lab, pictures);
        const float want = -50.f / hz * first.worldScale;  // screen units per frame
        Vec2 last = first.hero;
        float fewest = 1e9f, most = -1e9f;
        for (int i = 0; i < int(hz); ++i) {
            lab.h.step(1);
            const Drawn d = drawnFrame(lab, pictures);
            const float step = d.hero.x - last.x;
            fewest = std::min(fewest, std::fabs(step));
            most = std::max(most, std::fabs(step));
            EXPECT_NEAR(step, want, std::fabs(want) * 0.02f) << "frame " << i;
            EXPECT_NEAR(d.hero.y, first.hero.y, 1e-3);
            last = d.hero;
        }
        EXPECT_GT(fewest, 0) << "no frame without motion";
        EXPECT_LT(most - fewest, std::fabs(want) * 0.04f);
        EXPECT_NEAR(lab.obj("Main Camera")->position().x, 53, 1e-4) << "the view stayed still";
    }
}

TEST(SmoothMotion, CameraIsPlacedInTheFrameItsTargetMoved) {
    for (float hz : {60.f, 144.f}) {
        SCOPED_TRACE(testing::Message() << hz << " Hz");
        test::HeroLab lab;
        lab.engine().setHeadlessFrameTime(1.f / hz);
        ASSERT_TRUE(lab.start({200, 0}));
        lab.h.input().forcedAxes["Horizontal"] = 1;
        for (int i = 0; i < int(hz); ++i) {
            lab.h.step(1);
            const float drawnX = lab.hero()->drawnPosition().x;
            const float followX = lab.obj("CameraTarget")->position().x;
            EXPECT_EQ(lab.obj("Main Camera")->position().x, followX) << "frame " << i << ": not a frame behind";
            EXPECT_LE(std::fabs(followX - drawnX), 1.5f) << "frame " << i;
        }
    }
}

TEST(SmoothMotion, TeleportIsNeverSmeared) {
    // Every phase of the physics steps under the frames.
    for (int phase = 0; phase < 6; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        test::HeroLab lab;
        ASSERT_TRUE(lab.start({200, 0}));
        lab.h.input().forcedAxes["Horizontal"] = 1;
        lab.h.step(10 + phase);
        ASSERT_NE(lab.hero()->drawnPosition(), lab.hero()->position().xy()) << "walking is eased";
        lab.hero()->setPosition(Vec2{700, 0});  // as a gate places him
        EXPECT_EQ(lab.hero()->drawnPosition(), (Vec2{700, 0})) << "drawn where he was put";
        for (int i = 0; i < 4; ++i) {
            lab.h.step(1);
            // From there he walks on: at most one step's walk (1 unit) behind, never back toward x 200.
            const float real = lab.hero()->position().x, drawn = lab.hero()->drawnPosition().x;
            EXPECT_LE(drawn, real) << "frame " << i;
            EXPECT_GE(drawn, std::max(700.f, real - 1.01f)) << "frame " << i;
        }
    }
}
