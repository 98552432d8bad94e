// Flying enemies in fliers_lab: the bat's reach, its bursts of chase and
// pause, its hit points that only the whip takes; the patrolling flier's turns
// and bobbing; the eyeball drifting toward whichever form is in play.
#include <cmath>

#include <gtest/gtest.h>

#include "enemies/EnemyEyeballBehavior.h"
#include "enemies/EnemyFlightMovement.h"
#include "enemies/flyingEnemyBehavior.h"
#include "enemies/standartEnemyBehavior.h"
#include "enemies_lab.h"
#include "hero/HeroesManager.h"
#include "platform/render/animator.h"

using namespace ew;
using namespace ew::test;
using game::flyingEnemyBehavior;

namespace {

class FliersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.h.loadRoom("fliers_lab"));
        lab.h.step(1);
    }
    // Takes the room's own enemies out, so only what a test places takes part.
    void quiet() {
        for (const char* n : {"bat", "flierBobbing", "flierLevel", "eyeball"})
            if (GameObject* o = lab.scene().findAny(n)) lab.scene().destroy(o);
        lab.h.step(1);
    }
    // A bat high in the air that chases a marker instead of the hero.
    flyingEnemyBehavior* bat(Vec2 at, GameObject* quarry) {
        GameObject* b = lab.spawnPrefab("Bat", at);
        auto* f = b->get<flyingEnemyBehavior>();
        f->hero = quarry;
        return f;
    }
    CombatLab lab;
};

TEST_F(FliersTest, TheRoomLoadsCleanAndItsFliersKeepToTheirWays) {
    EXPECT_EQ(lab.errors(), "");
    GameObject* bobbing = lab.obj("flierBobbing");
    GameObject* level = lab.obj("flierLevel");
    GameObject* bat = lab.obj("bat");
    ASSERT_TRUE(bobbing && level && bat && lab.obj("eyeball"));
    auto* move = bobbing->get<game::EnemyFlightMovement>();
    int hearts = lab.state()->hearts;
    float lo = 1e9f, hi = -1e9f, levelLo = 1e9f, levelHi = -1e9f;
    for (int f = 0; f < 60 * 20; ++f) {  // 20 s: more than one round trip each
        lab.h.step(1);
        lo = std::min(lo, bobbing->position().x);
        hi = std::max(hi, bobbing->position().x);
        levelLo = std::min(levelLo, level->position().x);
        levelHi = std::max(levelHi, level->position().x);
        // The bob: cos(game time x duration x 2) / 0.08 above and below the start height.
        float t = float(lab.engine().time().gameTime);
        ASSERT_NEAR(bobbing->position().y, 220 + std::cos(t * move->duration * 2) / 0.08f, 1.0f) << "at " << t << " s";
        ASSERT_EQ(bobbing->position().z, 0) << "at " << t << " s";
        ASSERT_EQ(level->position().y, 150);
    }
    // Each turns when its eye line (14 ahead) passes a limit, so it reaches 14 short of it.
    EXPECT_NEAR(lo, 200 + 14, 2);
    EXPECT_NEAR(hi, 440 - 14, 2);
    EXPECT_NEAR(levelLo, 460 + 14, 2);
    EXPECT_NEAR(levelHi, 600 - 14, 2);
    // The bat hangs where it is while the hero stands far off.
    EXPECT_EQ(bat->position().xy(), (Vec2{300, 90}));
    EXPECT_EQ(lab.state()->hearts, hearts);
}

TEST_F(FliersTest, ABatNoticesTheHeroOnlyWithinItsReachAndFacesHim) {
    quiet();
    struct Case {
        Vec2 offset;  // hero from bat
        bool follows;
        float scaleX;
    };
    const Case cases[] = {
        {{0, 50}, false, 1},       // right above: no horizontal distance
        {{50, 0}, false, -1},      // at exactly its height
        {{160, 10}, false, -1},    // 160 away is out of reach
        {{159, 10}, true, -1},     // 159 is within it
        {{-100, -160}, true, 1},   // 160 below is within it
        {{-100, 160}, true, 1},    // and 160 above
        {{-100, 161}, false, 1},   // 161 above is not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y));
        GameObject* quarry = lab.marker("quarry", Vec2{300, 170} + c.offset);
        flyingEnemyBehavior* f = bat({300, 170}, quarry);
        lab.h.step(1);
        EXPECT_EQ(f->follow, c.follows);
        EXPECT_EQ(f->cantMove, !c.follows);
        EXPECT_EQ(f->object().localScale, (Vec3{c.scaleX, 1, 1}));
        lab.scene().destroy(&f->object());
        lab.scene().destroy(quarry);
        lab.h.step(1);
    }
}

TEST_F(FliersTest, ABatChasesInBurstsOfTwoSecondsAndStopsAfterTheHeroLeaves) {
    quiet();
    GameObject* quarry = lab.marker("quarry", {450, 250});
    flyingEnemyBehavior* f = bat({300, 170}, quarry);
    GameObject& b = f->object();
    auto x = [&] { return b.position().x; };
    lab.h.step(120);  // the first 2 s: it flies at 45 units a second
    float afterChase = x();
    EXPECT_NEAR(afterChase - 300, 45 * 2 * 150 / std::hypot(150.f, 80.f), 2);
    lab.h.step(120);  // 2 s of hanging still
    EXPECT_TRUE(f->follow);
    EXPECT_NEAR(x(), afterChase, 1);
    lab.h.step(30);  // and on again
    EXPECT_GT(x(), afterChase + 10);
    // The hero steps out of reach: it finishes this step's flight, then waits.
    quarry->setPosition(Vec2{x() + 400, 250});
    lab.h.step(1);
    EXPECT_FALSE(f->follow);
    float leaving = x();
    lab.h.step(85);
    EXPECT_GT(x(), leaving + 30);  // still flying to the end of the 2 s
    lab.h.step(6);
    float stopped = x();
    lab.h.step(240);
    EXPECT_TRUE(f->cantMove);
    EXPECT_EQ(x(), stopped);
}

TEST_F(FliersTest, ABatThatAlreadyFollowsStartsNoSecondChase) {
    quiet();
    GameObject* quarry = lab.marker("quarry", {400, 200});
    flyingEnemyBehavior* f = bat({300, 170}, quarry);
    f->follow = true;  // as if a chase already ran
    lab.h.step(90);
    EXPECT_TRUE(f->cantMove);
    EXPECT_EQ(f->object().position().xy(), (Vec2{300, 170}));
}

TEST_F(FliersTest, OnlyTheWhipHurtsABatAndThreeBlowsBurstIt) {
    quiet();
    flyingEnemyBehavior* f = bat({300, 250}, lab.marker("far", {600, 20}));
    lab.h.step(1);
    GameObject& b = f->object();
    ObjectRef ref = &b;
    auto* anim = b.getInChildren<Animator>();
    ASSERT_NE(anim, nullptr);
    for (const char* tag : {"fireball", "Player", "Enemy", "Untagged"}) {
        GameObject* other = tag == std::string("fireball")
                                ? lab.pool()->createFireballProjectile(lab.marker("at", {200, 200}), lab.hero())
                                : lab.marker("other", {200, 200});
        other->tag = tag;
        f->onTriggerEnter(*other);
    }
    EXPECT_EQ(f->lifes, 3);
    EXPECT_EQ(lab.out("BloodDrop"), 0);
    for (int blow = 1; blow <= 3; ++blow) {
        GameObject* whip = lab.marker("whipArea", {200, 200});
        whip->tag = "Weapon";
        f->onTriggerEnter(*whip);
        if (blow < 3) {
            EXPECT_EQ(f->lifes, 3 - blow);
            EXPECT_GE(lab.out("BloodDrop"), 3);
            EXPECT_EQ(anim->AnimState, 1);
        }
    }
    EXPECT_EQ(f->lifes, 0);
    EXPECT_TRUE(f->dead);
    EXPECT_EQ(lab.out("Explosion"), 1);
    lab.h.step(1);
    EXPECT_FALSE(ref);
}

TEST_F(FliersTest, AnEyeballDriftsTowardTheFormInPlayWithinItsReach) {
    quiet();
    auto* manager = lab.get<game::HeroesManager>("HeroesManager");
    GameObject* cat = lab.scene().findAny("Cat");
    ASSERT_TRUE(manager && cat);
    struct Case {
        bool asCat;
        Vec2 offset;  // the form from the eyeball
        bool inRange;
    };
    const Case cases[] = {
        {false, {128, 96}, true},   // borders included
        {false, {-128, -96}, true},
        {false, {129, 0}, false},
        {false, {0, 97}, false},
        {true, {-60, 20}, true},    // the cat is followed while it is in play
        {true, {0, -97}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asCat ? "cat " : "hero ") + std::to_string(c.offset.x) + ", " +
                     std::to_string(c.offset.y));
        GameObject* eye = lab.spawnPrefab("Eyeball", {320, 200});
        lab.h.step(1);
        manager->morphing = c.asCat;
        cat->setActive(c.asCat);
        GameObject* form = c.asCat ? cat : lab.hero();
        // The other form stands far off, where it would not be followed anyway.
        (c.asCat ? lab.hero() : cat)->setPosition(Vec2{40, 0});
        form->setPosition(Vec2{320, 200} + c.offset);
        eye->setPosition(Vec2{320, 200});  // wherever its first tick took it
        eye->localScale = {1, 1, 1};
        auto* e = eye->get<game::EnemyEyeballBehavior>();
        e->fixedUpdate();
        EXPECT_EQ(e->range, c.inRange);
        EXPECT_EQ(e->hero.get(), form);
        Vec2 moved = eye->position().xy() - Vec2{320, 200};
        float step = e->speed * lab.engine().time().fixedDeltaTime;
        if (c.inRange) {
            EXPECT_NEAR(std::hypot(moved.x, moved.y), step, 1e-3f);
            EXPECT_GT(moved.x * c.offset.x + moved.y * c.offset.y, 0);  // toward the form
        } else {
            EXPECT_EQ(moved, (Vec2{0, 0}));
        }
        EXPECT_EQ(eye->localScale.x, c.offset.x < 0 ? 1 : c.offset.x > 0 ? -1 : 1);
        lab.scene().destroy(eye);
        lab.h.step(1);
    }
}

}  // namespace
