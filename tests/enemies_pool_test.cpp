// The room's object pool in combat_lab with its real templates: reuse order,
// growth, the hit effect, the shooter's scale, throws, and what happens when
// the same object is given back twice.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "enemies/BloodBehavior.h"
#include "enemies/FireballBehavior.h"
#include "enemies/sphereBehavior.h"
#include "enemies/standartEnemyBehavior.h"
#include "enemies_lab.h"

using namespace ew;
using namespace ew::test;
using game::ObjectPool;

namespace {

// One row per pooled kind, so a single test body can run over all of them. The two functions hide
// that the pool's create calls differ in whether they take a shooter.
struct Kind {
    const char* name;  // the template's object name
    std::function<GameObject*(ObjectPool&, GameObject* pos, GameObject* self)> take;
    std::function<void(ObjectPool&, GameObject*)> giveBack;
    // A pointer to member, not to a list: the table outlives each test's lab, so the list is
    // looked up as p.*k.list on the pool of the test now running.
    std::vector<ObjectRef> ObjectPool::*list;
    bool hitEffect;
    bool mirrored;  // copies the shooter's scale
};

// Spheres and blood drops are left out because one create call puts out several of them, while the
// tests over this table count on one copy per take.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> k = {
        {"Explosion", [](ObjectPool& p, GameObject* pos, GameObject*) { return p.createExplosion(pos); },
         [](ObjectPool& p, GameObject* o) { p.disableExplosionDebris(o); }, &ObjectPool::explosionPool, false, false},
        {"Arrow", [](ObjectPool& p, GameObject* pos, GameObject* s) { return p.createArrowProjectile(pos, s); },
         [](ObjectPool& p, GameObject* o) { p.disableArrow(o); }, &ObjectPool::arrowPool, true, true},
        {"Flame", [](ObjectPool& p, GameObject* pos, GameObject* s) { return p.createFlameProjectile(pos, s); },
         [](ObjectPool& p, GameObject* o) { p.disableFlameProjectile(o); }, &ObjectPool::flamePool, false, true},
        {"WaterDrop", [](ObjectPool& p, GameObject* pos, GameObject*) { return p.createWaterProjectile(pos); },
         [](ObjectPool& p, GameObject* o) { p.disableWater(o); }, &ObjectPool::waterPool, false, false},
        {"Fireball", [](ObjectPool& p, GameObject* pos, GameObject* s) { return p.createFireballProjectile(pos, s); },
         [](ObjectPool& p, GameObject* o) { p.disableFireball(o); }, &ObjectPool::fireballPool, true, true},
    };
    return k;
}

using PoolTest = AirborneLab;

// The three are given back as b, a, c, which is neither the order they were made in nor its
// reverse. Reuse by age would hand out a first and reuse of the latest return would hand out c, so
// only first in, first out passes.
TEST_F(PoolTest, EachKindGrowsToWhatWasOutAtOnceAndReusesTheOldestReturnedFirst) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        ObjectPool& p = *lab.pool();
        GameObject* a = k.take(p, spot, shooter);
        GameObject* b = k.take(p, spot, shooter);
        GameObject* c = k.take(p, spot, shooter);
        ASSERT_TRUE(a && b && c);
        EXPECT_TRUE(a != b && b != c && a != c);
        EXPECT_EQ(a->parent(), lab.poolObject());  // copies belong to the pool
        EXPECT_EQ(lab.copies(k.name), 3);
        EXPECT_TRUE((p.*k.list).empty());  // a copy enters its list only when given back

        k.giveBack(p, b);
        k.giveBack(p, a);
        k.giveBack(p, c);
        EXPECT_FALSE(a->activeSelf() || b->activeSelf() || c->activeSelf());
        ASSERT_EQ((p.*k.list).size(), 3u);

        EXPECT_EQ(k.take(p, spot, shooter), b);
        EXPECT_EQ(k.take(p, spot, shooter), a);
        EXPECT_TRUE(b->activeSelf());
        // A reused copy must be moved to the place asked for, not left where it was given back.
        EXPECT_EQ(b->position().xy(), spot->position().xy());
        EXPECT_EQ(k.take(p, spot, shooter), c);
        GameObject* d = k.take(p, spot, shooter);  // list empty again: one more copy
        EXPECT_TRUE(d != a && d != b && d != c);
        // Three copies were reused and one was made, so 3 + 1 = 4; a higher count would mean that
        // a held copy was passed over.
        EXPECT_EQ(lab.copies(k.name), 4);
    }
}

TEST_F(PoolTest, OnlyArrowsSpheresAndFireballsLeaveAHitEffect) {
    ObjectPool& p = *lab.pool();
    struct Case {
        const char* what;
        std::function<GameObject*()> take;
        std::function<void(GameObject*)> giveBack;
        bool effect;
    };
    std::vector<Case> cases;
    // Each closure keeps its own copy of the row, because it is called after this loop has ended.
    for (const Kind& k : kinds())
        cases.push_back({k.name, [&, k] { return k.take(p, spot, shooter); }, [&, k](GameObject* o) { k.giveBack(p, o); },
                         k.hitEffect});
    // Two objects come out of this call, but only the one it returns is given back, so one effect
    // is expected.
    cases.push_back({"Sphere", [&] { return p.createSphereProjectile(spot); },
                     [&](GameObject* o) { p.disableSphereProjectile(o); }, true});
    cases.push_back({"BloodDrop", [&] { return p.createBloodDebris(spot); },
                     [&](GameObject* o) { p.disableBloodDebris(o); }, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = c.take();
        ASSERT_NE(o, nullptr);
        // Effects of earlier cases are still out, since no frame runs in this loop: the count
        // before is 0 for Arrow, 1 for Fireball and 2 for Sphere. Hence the check on the
        // difference.
        int before = lab.out("HitEffect");
        Vec2 at = o->position().xy();
        c.giveBack(o);
        EXPECT_EQ(lab.out("HitEffect"), before + (c.effect ? 1 : 0));
        if (c.effect) {
            // No effect has gone back yet, so each one is a new copy: the pool's last child.
            GameObject* fx = lab.poolObject()->children().back().get();
            EXPECT_EQ(fx->name, "HitEffect");
            EXPECT_EQ(fx->position().xy(), at);
        }
    }
}

// Left, right, left again on the same object: a scale set only when a copy is first made would
// still be -1 at the second take.
TEST_F(PoolTest, ProjectilesTakeTheShootersScaleAlsoWhenReused) {
    GameObject* left = lab.marker("leftShooter", {0, 150}, {-1, 1, 1});
    GameObject* right = lab.marker("rightShooter", {0, 150}, {1, 1, 1});
    for (const Kind& k : kinds()) {
        if (!k.mirrored) continue;
        SCOPED_TRACE(k.name);
        ObjectPool& p = *lab.pool();
        GameObject* o = k.take(p, spot, left);
        EXPECT_EQ(o->localScale, (Vec3{-1, 1, 1}));
        k.giveBack(p, o);
        GameObject* again = k.take(p, spot, right);
        // Without this the scale check could pass on a fresh copy and say nothing about reuse.
        ASSERT_EQ(again, o);
        EXPECT_EQ(again->localScale, (Vec3{1, 1, 1}));
        k.giveBack(p, again);
        EXPECT_EQ(k.take(p, spot, left)->localScale, (Vec3{-1, 1, 1}));
    }
}

TEST_F(PoolTest, BloodComesInThreesToFivesReusingWhatIsHeld) {
    ObjectPool& p = *lab.pool();
    std::set<int> counts;
    for (int i = 0; i < 30; ++i) {
        // Parked drops count as copies too, so the difference is just what this call made.
        int before = lab.copies("BloodDrop");
        p.createBloodDebris(spot);
        int made = lab.copies("BloodDrop") - before;
        EXPECT_GE(made, 3);
        EXPECT_LE(made, 5);
        counts.insert(made);
        // Park all of them again, so the next call starts from an empty list and only new drops count.
        for (auto& c : lab.poolObject()->children())
            if (c->name == "BloodDrop" && c->activeSelf()) c->setActive(false);
        p.bloodPool.clear();
    }
    // Fails if a count from 3 to 5 never came up in the thirty rounds, as well as if another one
    // did.
    EXPECT_EQ(counts, (std::set<int>{3, 4, 5}));

    // Two held: both are reused, the rest are new.
    p.createBloodDebris(spot);
    // Only the last call's drops are active, so the list ends up with three to five entries and
    // the cut to two below always shortens it.
    for (auto& c : lab.poolObject()->children())
        if (c->name == "BloodDrop" && c->activeSelf()) p.disableBloodDebris(c.get());
    p.bloodPool.resize(2);
    GameObject* keep0 = p.bloodPool[0].get();
    GameObject* keep1 = p.bloodPool[1].get();
    int copiesBefore = lab.copies("BloodDrop");
    p.createBloodDebris(spot);
    EXPECT_TRUE(keep0->activeSelf() && keep1->activeSelf());
    EXPECT_TRUE(p.bloodPool.empty());
    int made = lab.copies("BloodDrop") - copiesBefore;
    // Three to five drops less the two reused leaves one to three new ones.
    EXPECT_GE(made, 1);
    EXPECT_LE(made, 3);
    // The drops cut from the list stay inactive, so only the two reused and the new ones are out.
    EXPECT_EQ(lab.out("BloodDrop"), 2 + made);
}

TEST_F(PoolTest, ThrowsPushBloodUpAndSidewaysAndSpheresOneEachWay) {
    // Thrown objects start on top of each other and bump apart at once, which
    // keeps their total momentum: the sums tell the pushes (one 0.02 s step
    // of force on mass 1, less a step of gravity).
    ObjectPool& p = *lab.pool();
    // Speed gained from gravity in one physics step: -320 * 0.02 = -6.4.
    const float g = -320 * 0.02f;
    p.createSphereProjectile(spot);
    // Far to the left of the spheres, so the two groups do not bump each other and each keeps its
    // own momentum sum.
    GameObject* blood = lab.marker("bloodSpot", {-60, 150});
    p.createBloodDebris(blood);
    GameObject* first = lab.poolObject()->children().front().get();
    // A frame is shorter than a 0.02 s physics step, so the first may pass without one. Stopping
    // as soon as something moves keeps gravity to a single step in the sums.
    for (int i = 0; i < 3 && first->get<Rigidbody2D>()->velocity() == Vec2{}; ++i) lab.h.step(1);  // one physics step
    std::vector<Vec2> spheres;
    Vec2 drops;
    int n = 0;
    for (auto& c : lab.poolObject()->children()) {
        // Used unchecked, so everything under the pool must have a body here; the test puts out
        // only spheres and blood.
        Vec2 v = c->get<Rigidbody2D>()->velocity();
        if (c->name == "Sphere") spheres.push_back(v);
        if (c->name == "BloodDrop") drops += v, ++n;
    }
    ASSERT_EQ(spheres.size(), 2u);
    EXPECT_GT(spheres[0].x, 0.f);  // the first taken goes right
    EXPECT_LT(spheres[1].x, 0.f);
    EXPECT_NEAR(spheres[0].x + spheres[1].x, 3500 * 0.02f - 3500 * 0.02f, 0.05f);
    // Each sphere gets 7500 * 0.02 = 150 up, less 6.4, so the pair sums to 287.2.
    EXPECT_NEAR(spheres[0].y + spheres[1].y, 2 * (7500 * 0.02f + g), 0.05f);
    ASSERT_GE(n, 3);
    // Per drop the upward speed lies between 100 - 6.4 = 93.6 and 199.98 - 6.4 = 193.58; three
    // drops sum to between 280.8 and 580.74.
    EXPECT_GE(drops.y, n * (5000 * 0.02f + g) - 0.05f);
    EXPECT_LE(drops.y, n * (9999 * 0.02f + g) + 0.05f);
    EXPECT_GE(drops.x, n * (-2000 * 0.02f) - 0.05f);
    EXPECT_LE(drops.x, n * (1999 * 0.02f) + 0.05f);
}

TEST_F(PoolTest, AnObjectGivenBackTwiceIsHeldOnceWithOneHitEffect) {
    ObjectPool& p = *lab.pool();
    GameObject* ball = p.createFireballProjectile(spot, shooter);
    p.disableFireball(ball);
    p.disableFireball(ball);
    EXPECT_EQ(p.fireballPool.size(), 1u);
    EXPECT_EQ(lab.copies("HitEffect"), 1);
    // Taken once, it is out; the list has no second entry to hand it out again.
    EXPECT_EQ(p.createFireballProjectile(spot, shooter), ball);
    // The take above emptied the list, so this one has to make a new copy; a double entry would
    // return the same ball while it is in play.
    EXPECT_NE(p.createFireballProjectile(spot, shooter), ball);
}

TEST_F(PoolTest, AFireballStrikingAnEnemyIsGivenBackOnceInTheSameStep) {
    GameObject* skel = lab.spawnPrefab("Skeleton", {120, 12});
    ASSERT_NE(skel, nullptr);
    lab.h.step(1);
    GameObject* at = lab.marker("at", {skel->position().x - 12, 12});
    ObjectPool& p = *lab.pool();
    GameObject* ball = p.createFireballProjectile(at, shooter);
    // Stops at the frame in which the ball goes inactive, so the checks below see the state right
    // after the strike.
    for (int i = 0; i < 10 && ball->activeSelf(); ++i) lab.h.step(1);
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_EQ(p.fireballPool.size(), 1u);
    EXPECT_EQ(lab.copies("HitEffect"), 1);
    // A blow costs one hit point, so this also shows that the ball struck just once before it went
    // back.
    EXPECT_EQ(skel->get<game::standartEnemyBehavior>()->lifes, 2);
}

}  // namespace
