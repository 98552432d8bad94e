// The shooting enemies in the traps lab (rooms/traps_lab.json): the gunner's
// sight zone, stop, turn and rate of fire counted in frames, its walk-and-pause
// rhythm, its shots and the blows that hurt it; the archer's 4 s arrows, its
// facing of the hero or the cat and its silence without a pool; the
// mandragora's pairs of spheres every 8 s after its first delay.
#include <gtest/gtest.h>

#include "enemies/MandragoraBehavior.h"
#include "enemies/BulletBehavior.h"
#include "enemies/enemyArcherBehavior.h"
#include "enemies/shootingEnemyBehavior.h"
#include "platform/render/animator.h"
#include "traps_lab.h"

using namespace ew;
using namespace ew::test;
using game::shootingEnemyBehavior;

namespace {

int shotsInRoom(Scene& scene) {
    int n = 0;
    for (auto& o : scene.roots())
        if (o->name == "Bullet" && !o->destroyed()) ++n;
    return n;
}

// The lab with the gunner held still on its platform (facing left, its body at
// I) and a stand-in hero far away.
class Gunner : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.enter());
        lab.h.step(1);
        g = lab.get<shootingEnemyBehavior>("gunner");
        ASSERT_TRUE(g);
        g->speed = 0;
        hero = lab.standIn({-1000, -1000});
        I = g->idlePos->position().xy();
    }
    TrapsLab lab;
    shootingEnemyBehavior* g = nullptr;
    GameObject* hero = nullptr;
    Vec2 I;
};

TEST_F(Gunner, SeesTheHeroOnlyInsideItsZone) {
    // Facing left: the zone runs 150 ahead (to the left), from 32 below its body up to 40 above.
    struct Case {
        Vec2 at;  // relative to the body
        bool seen;
    } cases[] = {
        {{-1, 0}, true},    {{0, 0}, false},     {{-150, 0}, true},  {{-151, 0}, false},
        {{-50, -32}, true}, {{-50, -33}, false}, {{-50, 39}, true},  {{-50, 40}, false},
        {{50, 0}, false},   // behind it
    };
    for (const Case& c : cases) {
        g->attacked = false;
        g->shootTimer = 1;  // no shot in this frame
        hero->setPosition(I + c.at);
        lab.h.step(1);
        EXPECT_EQ(g->attacked, c.seen) << "hero at " << c.at.x << ", " << c.at.y;
        if (c.seen) { EXPECT_TRUE(g->cantMove); }
    }
}

TEST_F(Gunner, FiresAtOnceThenEvery120FramesUntilTheHeroLeaves) {
    hero->setPosition(I + Vec2{-60, 0});
    std::vector<int> shots;
    for (int f = 1; f <= 300; ++f) {
        int n = shotsInRoom(lab.scene());
        lab.h.step(1);
        if (shotsInRoom(lab.scene()) > n) shots.push_back(f);
    }
    EXPECT_EQ(shots, (std::vector<int>{1, 121, 241}));

    // Out of the zone: no more shots; it stands 2 s, then walks on.
    hero->setPosition(I + Vec2{-300, 0});
    lab.h.step(1);
    EXPECT_FALSE(g->attacked);
    EXPECT_TRUE(g->cantMove);
    int n = shotsInRoom(lab.scene());
    lab.h.step(118);
    EXPECT_TRUE(g->cantMove) << "still standing before 2 s";
    lab.h.step(3);
    EXPECT_FALSE(g->cantMove) << "walking again after 2 s";
    EXPECT_LE(shotsInRoom(lab.scene()), n);

    // Back in at once: shot as soon as the timer has run out, no 2 s pause.
    g->shootTimer = 5;
    hero->setPosition(I + Vec2{-60, 0});
    n = shotsInRoom(lab.scene());
    lab.h.step(5);
    EXPECT_EQ(shotsInRoom(lab.scene()), n);
    lab.h.step(1);
    EXPECT_EQ(shotsInRoom(lab.scene()), n + 1);
}

TEST_F(Gunner, TurnsToAHeroWhoPassesBehindItAndShootsTheWayItFaces) {
    hero->setPosition(I + Vec2{-60, 0});
    lab.h.step(1);
    ASSERT_TRUE(g->attacked);
    EXPECT_EQ(g->object().localScale.x, -1);

    // A left-facing shot: mirrored, flying left.
    GameObject* shot = nullptr;
    for (auto& o : lab.scene().roots())
        if (o->name == "Bullet" && !o->destroyed()) shot = o.get();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->localScale.x, -1);
    EXPECT_GT(shot->get<game::BulletBehavior>()->speed, 0);
    float x0 = shot->position().x;
    lab.h.step(6);
    EXPECT_LT(shot->position().x, x0 - 10) << "flies the way the gunner faces";

    hero->setPosition(I + Vec2{40, 10});
    lab.h.step(1);
    EXPECT_TRUE(g->attacked) << "still in the zone, now behind it";
    EXPECT_EQ(g->object().localScale.x, 1) << "it turns to face him";
    hero->setPosition(I + Vec2{0, 10});
    lab.h.step(1);
    EXPECT_EQ(g->object().localScale.x, 1) << "level with its body: no change";
}

TEST_F(Gunner, WalksThreeSecondsAndStandsTwoWhileNobodyIsInSight) {
    g->speed = 20;
    // The rhythm started with the room (frame 0): walking until 3 s, standing until 5 s.
    auto at = [&](double s) {
        while (lab.engine().time().gameTime < s) lab.h.step(1);
        return g->cantMove;
    };
    EXPECT_FALSE(at(2.9));
    float x = g->object().position().x;
    EXPECT_TRUE(at(3.1));
    EXPECT_TRUE(at(4.9));
    EXPECT_NEAR(g->object().position().x, x, 4.5f) << "stands (it walked only until 3 s)";
    EXPECT_FALSE(at(5.2));
    EXPECT_TRUE(at(8.2));
}

TEST_F(Gunner, OnlyTheWhipHurtsItAndTheThirdBlowKills) {
    GameObject* ball = lab.box("fireball", {-500, -500}, {4, 4}, "fireball", true);
    GameObject* whip = lab.box("whip", {-500, -500}, {4, 4}, "Weapon", true);
    for (int i = 0; i < 3; ++i) g->onTriggerEnter(*ball);
    EXPECT_EQ(g->lifes, 3) << "fireballs pass no damage";
    g->onTriggerEnter(*whip);
    g->onTriggerEnter(*whip);
    EXPECT_EQ(g->lifes, 1);
    EXPECT_EQ(lab.obj("gunner/sprite")->get<Animator>()->getInt("AnimState"), 2);
    EXPECT_FALSE(g->dead);
    g->onTriggerEnter(*whip);
    EXPECT_TRUE(g->dead);
    EXPECT_EQ(g->lifes, 0);
    lab.h.step(1);
    EXPECT_EQ(lab.scene().findAny("gunner"), nullptr);
    EXPECT_EQ(lab.out("Explosion"), 1);
}

// --- the archer ---------------------------------------------------------------

class Archer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.enter());
        archer = lab.obj("archer");
        ASSERT_TRUE(archer);
    }
    TrapsLab lab;
    GameObject* archer = nullptr;
};

TEST_F(Archer, LoosesAnArrowEvery4SecondsWithTheBowSound) {
    TrapsLab::Plays bow = lab.plays("archer/audio");
    std::vector<int> at = lab.risings(
        17 * 60, [&] { return lab.out("Arrow") > 0; }, [&] { bow.look(); });
    ASSERT_EQ(at.size(), 4u) << "at 4, 8, 12 and 16 s and the draw of the bow";
    for (size_t i = 0; i < at.size(); ++i) {
        EXPECT_NEAR(secs(at[i]), 4.0 * double(i + 1) + 0.5, 0.1) << "shot " << i;
        if (i) { EXPECT_NEAR(secs(at[i] - at[i - 1]), 4.0, 0.05); }
    }
    EXPECT_EQ(bow.n, 4);
}

TEST_F(Archer, FacesTheHeroOrTheCatAndTheCatWins) {
    lab.h.step(1);
    GameObject* hero = lab.hero();
    GameObject* cat = lab.obj("Cat");
    const float x = archer->position().x;
    struct Case {
        float heroX;
        bool catOut;
        float catX;
        float facing;
    } cases[] = {
        {x - 50, false, 0, -1}, {x + 50, false, 0, 1}, {x, false, 0, 1},  // level: keeps the last facing
        {x + 50, true, x - 50, -1}, {x - 50, true, x + 50, 1},
    };
    for (const Case& c : cases) {
        cat->setActive(c.catOut);
        hero->setPosition(Vec2{c.heroX, hero->position().y});
        if (c.catOut) cat->setPosition(Vec2{c.catX, cat->position().y});
        lab.h.step(1);
        EXPECT_EQ(archer->localScale.x, c.facing) << "hero at " << c.heroX - x << (c.catOut ? ", cat out" : "");
    }
}

TEST_F(Archer, LoosesNothingWithoutAPool) {
    lab.scene().destroy(lab.poolObject());
    lab.h.step(1);
    // The flash comes only with an arrow.
    EXPECT_TRUE(lab.risings(9 * 60, [&] { return lab.obj("archer/flash")->activeSelf(); }).empty());
    EXPECT_EQ(lab.errors(), "");
}

// --- the mandragora -------------------------------------------------------------

TEST(Mandragora, ThrowsAPairOfSpheresEvery8SecondsAfterItsFirstDelay) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        TrapsLab lab(seed);
        ASSERT_TRUE(lab.enter());
        lab.h.step(1);
        auto* m = lab.get<game::MandragoraBehavior>("mandragora");
        const int first = m->start_time;
        ASSERT_GE(first, 1);
        ASSERT_LE(first, 3);
        TrapsLab::Plays scream = lab.plays("mandragora/audio");
        int spheresAtFirst = -1;
        std::vector<int> at = lab.risings(
            28 * 60, [&] { return lab.obj("mandragora/scream")->activeSelf(); },
            [&] {
                scream.look();
                if (spheresAtFirst < 0 && lab.obj("mandragora/scream")->activeSelf()) spheresAtFirst = lab.out("Sphere");
            });
        ASSERT_GE(at.size(), 2u) << "seed " << seed;
        EXPECT_NEAR(secs(at[0]), first + 8.0, 0.05) << "seed " << seed;
        EXPECT_NEAR(secs(at[1] - at[0]), 8.0, 0.05);
        EXPECT_EQ(spheresAtFirst, 2) << "a pair";
        EXPECT_EQ(scream.n, int(at.size()));
    }
}

}  // namespace
