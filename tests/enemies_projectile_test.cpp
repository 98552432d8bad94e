// The pooled behaviours in combat_lab: straight flights counted in physics
// ticks, the tags that end each projectile, spheres, blood, the end of the
// explosion and hit-effect animations, and what they do without a pool.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "enemies/BloodBehavior.h"
#include "enemies/StraightProjectile.h"
#include "enemies/debrisBehavior.h"
#include "enemies/sphereBehavior.h"
#include "enemies_lab.h"

using namespace ew;
using namespace ew::test;
using game::ObjectPool;

namespace {

using Take = std::function<GameObject*(ObjectPool&, GameObject* pos, GameObject* self)>;

struct Flight {
    const char* name;
    Take take;
    std::vector<ObjectRef> ObjectPool::*list;
    Vec2 direction;  // where its marker lies
};

const std::vector<Flight>& flights() {
    static const std::vector<Flight> f = {
        {"Fireball", [](ObjectPool& p, GameObject* a, GameObject* s) { return p.createFireballProjectile(a, s); },
         &ObjectPool::fireballPool, {1, 0}},
        {"Arrow", [](ObjectPool& p, GameObject* a, GameObject* s) { return p.createArrowProjectile(a, s); },
         &ObjectPool::arrowPool, {1, 0}},
        {"Flame", [](ObjectPool& p, GameObject* a, GameObject* s) { return p.createFlameProjectile(a, s); },
         &ObjectPool::flamePool, {1, 0}},
        {"WaterDrop", [](ObjectPool& p, GameObject* a, GameObject*) { return p.createWaterProjectile(a); },
         &ObjectPool::waterPool, {0, -1}},
    };
    return f;
}

class ProjectileTest : public AirborneLab {
protected:
    // Steps until `o` is parked; returns the frames it took, or -1.
    int untilParked(GameObject* o, int most) {
        for (int i = 1; i <= most; ++i) {
            lab.h.step(1);
            if (!o->activeSelf()) return i;
        }
        return -1;
    }
};

TEST_F(ProjectileTest, AStraightFlightMovesWhileItsLifeIsNotOverAndOnceMoreAsItEnds) {
    // 240 units per second, 0.02 s ticks: 4.8 units a tick. The tick that finds
    // 0.32 s elapsed (more than 0.3) is the 17th; it still moves, then gives back.
    const float expected = 17 * 240 * 0.02f;
    for (const Flight& f : flights()) {
        SCOPED_TRACE(f.name);
        for (int round = 0; round < 2; ++round) {  // a new copy, then the same one reused
            GameObject* o = f.take(*lab.pool(), spot, shooter);
            ASSERT_NE(o, nullptr);
            auto* flight = o->get<game::StraightProjectile>();
            ASSERT_NE(flight, nullptr);
            EXPECT_EQ(flight->timeElapsed, 0.f);
            EXPECT_FALSE(flight->disabled);
            ASSERT_GT(untilParked(o, 60), 0);
            Vec2 moved = o->position().xy() - spot->position().xy();
            EXPECT_NEAR(moved.x, f.direction.x * expected, 0.01f);
            EXPECT_NEAR(moved.y, f.direction.y * expected, 0.01f);
            EXPECT_TRUE(held((lab.pool()->*f.list), o));
            EXPECT_TRUE(flight->disabled);
        }
    }
}

TEST_F(ProjectileTest, EachProjectileEndsOnlyOnItsOwnTags) {
    struct Case {
        const char* flight;
        const char* tag;
        bool trigger;  // the other collider; "Solid" walls are solid
        bool ends;
    };
    const Case cases[] = {
        {"Fireball", "Player", true, false}, {"Fireball", "Solid", false, true}, {"Fireball", "Enemy", true, true},
        {"Arrow", "Player", true, false},    {"Arrow", "Solid", false, true},    {"Arrow", "Enemy", true, true},
        {"WaterDrop", "Enemy", true, false}, {"WaterDrop", "Solid", false, true},
        {"Flame", "Solid", false, false},    {"Flame", "Enemy", true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flight) + " on " + c.tag);
        Vec2 at{-100.f + 70.f * float(n++), 150};
        GameObject* block = lab.box("block", at, {16, 16}, c.tag, c.trigger, c.trigger ? "Default" : "Platforms");
        GameObject* from = lab.marker("from", at);
        const Flight* f = nullptr;
        for (const Flight& fl : flights())
            if (std::string(fl.name) == c.flight) f = &fl;
        GameObject* o = f->take(*lab.pool(), from, shooter);
        lab.h.step(3);
        EXPECT_EQ(!o->activeSelf(), c.ends);
        if (c.ends) {
            EXPECT_TRUE(held((lab.pool()->*f->list), o));
        }
        lab.scene().destroy(block);
        lab.h.step(40);  // let the ones that fly on run out
    }
}

TEST_F(ProjectileTest, SpheresLiveTwoToTwoAndAHalfSecondsAndDrawAgainWhenReused) {
    ObjectPool& p = *lab.pool();
    std::set<int> tenths;
    GameObject* first = nullptr;
    for (int round = 0; round < 10; ++round) {
        p.createSphereProjectile(spot);
        // The right-moving one is the first taken: the oldest parked, or the first copy.
        GameObject* s = nullptr;
        for (auto& c : lab.poolObject()->children())
            if (c->name == "Sphere" && c->activeSelf() && !s) s = c.get();
        ASSERT_NE(s, nullptr);
        if (!first) first = s;
        lab.h.step(1);  // a new copy draws its life on start
        float life = s->get<game::sphereBehavior>()->life_time;
        int t = int(std::lround(life * 10));
        EXPECT_NEAR(life * 10, float(t), 1e-4f);
        EXPECT_GE(t, 20);
        EXPECT_LE(t, 25);
        tenths.insert(t);
        int frames = untilParked(s, 200);
        // The wait ends at the first frame at which the life has passed.
        EXPECT_NEAR((frames + 1) / 60.0, life, 1.5 / 60.0);
        lab.h.step(160);  // the other one too
    }
    EXPECT_GT(tenths.size(), 1u);
    EXPECT_LE(lab.copies("Sphere"), 2 + 1);  // reused, not remade
}

TEST_F(ProjectileTest, ASphereGoesBackOnlyWhenItBumpsIntoThePlayersBody) {
    ObjectPool& p = *lab.pool();
    // A trigger area tagged "Player" around the spot, and the player's "body":
    // a solid wall tagged "Player" to the right, where the right-moving sphere flies.
    lab.box("playerArea", {200, 150}, {40, 40}, "Player", true);
    lab.box("playerBody", {222, 150}, {8, 200}, "Player", false);
    p.createSphereProjectile(spot);
    GameObject* right = nullptr;
    GameObject* left = nullptr;
    for (auto& c : lab.poolObject()->children())
        if (c->name == "Sphere") (right ? left : right) = c.get();
    ASSERT_TRUE(right && left);
    int frames = untilParked(right, 60);
    EXPECT_GT(frames, 0);
    EXPECT_TRUE(held(p.spherePool, right));
    EXPECT_EQ(lab.copies("HitEffect"), 1);
    EXPECT_TRUE(left->activeSelf());  // inside the trigger area all along, never given back by it
}

TEST_F(ProjectileTest, BloodFallsForTwoSecondsEachTimeItIsThrown) {
    ObjectPool& p = *lab.pool();
    p.createBloodDebris(spot);
    GameObject* drop = lab.poolObject()->children().front().get();
    ASSERT_EQ(drop->name, "BloodDrop");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "new" : "reused");
        lab.h.step(int(1.9 * 60));
        EXPECT_TRUE(drop->activeSelf());
        lab.h.step(int(0.2 * 60));
        EXPECT_FALSE(drop->activeSelf());
        EXPECT_TRUE(held(p.bloodPool, drop));
        p.bloodPool.assign(1, drop);  // only this one held: the next throw reuses it
        p.createBloodDebris(spot);
        ASSERT_TRUE(drop->activeSelf());
    }
}

TEST_F(ProjectileTest, AnimationsEndTheExplosionAndTheHitEffect) {
    ObjectPool& p = *lab.pool();
    GameObject* boom = p.createExplosion(spot);
    GameObject* smoke = p.createExplosion(lab.marker("smokeAt", {100, 150}));
    smoke->get<game::debrisBehavior>()->tag = "smoke";
    ObjectRef smokeRef = smoke;
    p.disableArrow(p.createArrowProjectile(spot, shooter));
    ASSERT_EQ(lab.out("HitEffect"), 1);
    lab.h.step(60);  // burst: 8 frames at 16 fps; hit: 5 frames at 20 fps
    EXPECT_TRUE(held(p.explosionPool, boom)) << lab.errors();
    EXPECT_FALSE(smokeRef) << "debris other than the pooled explosion is destroyed";
    EXPECT_EQ(p.arrowEffectPool.size(), 1u);
    EXPECT_EQ(lab.out("HitEffect"), 0);
}

TEST_F(ProjectileTest, WithoutAPoolEverythingDestroysItself) {
    ObjectPool& p = *lab.pool();
    std::vector<ObjectRef> loose = {p.createFireballProjectile(spot, shooter), p.createArrowProjectile(spot, shooter),
                                    p.createWaterProjectile(spot), p.createSphereProjectile(spot),
                                    p.createBloodDebris(spot)};
    for (ObjectRef& o : loose) o->setParent(nullptr, true);
    lab.scene().destroy(lab.poolObject());
    lab.h.step(int(2.6 * 60));
    for (size_t i = 0; i < loose.size(); ++i) EXPECT_FALSE(loose[i]) << "object " << i << " is still there";
}

}  // namespace
