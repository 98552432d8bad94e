// Ground enemies in combat_lab: hit points and what each blow does, the
// fireball given back also on the killing blow, the screen ripple, walking and
// turning at walls and ledges, the point mover and the enemy release.
#include <gtest/gtest.h>

#include "enemies/EnemyController.h"
#include "enemies/PatrolBehavior.h"
#include "enemies/enemyGroundMovement.h"
#include "enemies/standartEnemyBehavior.h"
#include "enemies_lab.h"
#include "platform/render/animator.h"
#include "platform/render/audio_source.h"
#include "platform/render/camera.h"

using namespace ew;
using namespace ew::test;
using game::standartEnemyBehavior;

namespace {

class GroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.load(true));
        lab.h.step(1);
    }
    // A skeleton standing still in the open, so only the blows change it.
    GameObject* standingSkeleton(int lifes, Vec2 at = {120, 12}) {
        GameObject* s = lab.spawnPrefab("Skeleton", at);
        s->get<game::enemyGroundMovement>()->speed = 0;
        s->get<standartEnemyBehavior>()->lifes = lifes;
        lab.h.step(1);
        return s;
    }
    int ripples() { return int(lab.get<RippleEffect>("Main Camera")->ripples().size()); }
    CombatLab lab;
};

TEST_F(GroundTest, EachBlowCostsOneHitPointAndTheLastOneExplodes) {
    struct Case {
        int lifes;
        const char* weapon;
        int blowsToDie;
    };
    const Case cases[] = {{1, "Weapon", 1}, {0, "fireball", 1}, {-5, "Weapon", 1}, {3, "Weapon", 3}, {3, "fireball", 3}};
    float x = -100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lifes) + " hit points, " + c.weapon);
        GameObject* skel = standingSkeleton(c.lifes, {x += 110, 12});
        ObjectRef ref = skel;
        auto* enemy = skel->get<standartEnemyBehavior>();
        auto* anim = skel->getInChildren<Animator>();
        ASSERT_NE(anim, nullptr);
        for (int blow = 1; blow <= c.blowsToDie; ++blow) {
            GameObject* weapon = std::string(c.weapon) == "fireball"
                                     ? lab.pool()->createFireballProjectile(lab.marker("at", {x, 200}), lab.hero())
                                     : lab.marker("whipArea", {x, 200});
            weapon->tag = c.weapon;
            int blood = lab.out("BloodDrop");
            int booms = lab.out("Explosion");
            enemy->onTriggerEnter(*weapon);
            if (std::string(c.weapon) == "fireball") {
                EXPECT_FALSE(weapon->activeSelf());  // back in the pool on every blow, the last one too
                EXPECT_TRUE(held(lab.pool()->fireballPool, weapon));
            }
            if (blow < c.blowsToDie) {
                EXPECT_EQ(enemy->lifes, c.lifes - blow);
                EXPECT_GE(lab.out("BloodDrop") - blood, 3);
                EXPECT_EQ(anim->AnimState, 1);
                EXPECT_FALSE(skel->destroyed());
            } else {
                EXPECT_EQ(enemy->lifes, 0);
                EXPECT_TRUE(enemy->dead);
                EXPECT_EQ(lab.out("Explosion") - booms, 1);
                EXPECT_EQ(lab.out("BloodDrop"), blood);  // the killing blow does not bleed
                EXPECT_TRUE(skel->destroyed());
            }
        }
        lab.h.step(1);
        EXPECT_FALSE(ref);
    }
}

// What falls apart says so: a skeleton, a bat and a gunner with the enemies'
// death, a cracked block and a stone block with the explosion, through the
// game state's effect player (their own players end with them).
TEST_F(GroundTest, AKilledEnemyDiesWithItsDeathSoundABrokenBlockExplodes) {
    const std::pair<const char*, const char*> cases[] = {{"Skeleton", "sound/enemy_death.wav"},
                                                         {"Bat", "sound/enemy_death.wav"},
                                                         {"Gunner", "sound/enemy_death.wav"},
                                                         {"CrackedBlock", "sound/explode.wav"},
                                                         {"RedStoneBlock", "sound/explode.wav"}};
    AudioSource* effects = lab.get<AudioSource>("HeroVariables/SoundEffects");
    ASSERT_NE(effects, nullptr);
    float x = -120;
    for (auto [prefab, clip] : cases) {
        SCOPED_TRACE(prefab);
        effects->clip = {};
        GameObject* thing = lab.spawnPrefab(prefab, {x += 80, 60});
        lab.h.step(1);
        ObjectRef ref = thing;
        for (int blow = 0; blow < 10 && ref && !thing->destroyed(); ++blow) {
            GameObject* weapon = lab.marker("whipArea", thing->position().xy());
            weapon->tag = "Weapon";
            for (const auto& b : thing->behaviours()) b->onTriggerEnter(*weapon);
            lab.h.engine().scene().destroy(weapon);
        }
        EXPECT_EQ(effects->clip.path, clip);
        lab.h.step(1);
        EXPECT_FALSE(ref);
    }
}

TEST_F(GroundTest, OtherContactsChangeNothing) {
    GameObject* skel = standingSkeleton(3);
    auto* enemy = skel->get<standartEnemyBehavior>();
    for (const char* tag : {"Player", "Enemy", "Solid", "Untagged"}) {
        GameObject* other = lab.marker("other", {0, 200});
        other->tag = tag;
        enemy->onTriggerEnter(*other);
    }
    EXPECT_EQ(lab.copies("BloodDrop"), 0);
    // The hero walks into it for real as well: the hero is hurt, the skeleton is not.
    lab.hero()->setPosition(Vec2{skel->position().x - 4, 0});
    lab.h.step(10);
    EXPECT_EQ(enemy->lifes, 3);
    EXPECT_EQ(lab.state()->hearts, 1);
    EXPECT_EQ(skel->getInChildren<Animator>()->AnimState, 0);
}

TEST_F(GroundTest, AFireballThatKillsIsGivenBackOnceWithItsHitEffect) {
    GameObject* skel = standingSkeleton(1);
    ObjectRef ref = skel;
    GameObject* at = lab.marker("at", {skel->position().x - 14, 12});
    GameObject* ball = lab.pool()->createFireballProjectile(at, lab.hero());
    lab.h.step(10);
    EXPECT_FALSE(ref);
    EXPECT_EQ(lab.out("Explosion"), 1);
    EXPECT_EQ(lab.pool()->fireballPool.size(), 1u);
    EXPECT_TRUE(held(lab.pool()->fireballPool, ball));
    EXPECT_EQ(lab.copies("HitEffect"), 1);
}

TEST_F(GroundTest, TheScreenRipplesOnlyWithSpecialEffectsOn) {
    for (bool fx : {true, false}) {
        SCOPED_TRACE(fx ? "specialFX on" : "specialFX off");
        lab.state()->specialFX = fx;
        GameObject* skel = standingSkeleton(1);
        int before = ripples();
        int booms = lab.out("Explosion");
        GameObject* whip = lab.marker("whipArea", {0, 200});
        whip->tag = "Weapon";
        skel->get<standartEnemyBehavior>()->onTriggerEnter(*whip);
        EXPECT_EQ(ripples() - before, fx ? 1 : 0);
        EXPECT_EQ(lab.out("Explosion") - booms, 1);
        lab.h.step(1);
    }
}

TEST_F(GroundTest, WalkersTurnAtWallsAndLedgesAndTwiceAtBoth) {
    struct Case {
        const char* what;
        Vec2 at;
        float scaleX;
        bool wallAhead;     // a block ahead at the ledge's edge
        int frames;
        float scaleAfter;   // scale x after those frames
        float minDx, maxDx; // x travelled over them
    };
    const Case cases[] = {
        // Facing the left wall (its face at x -144): turns once the eye line reaches it, then walks back.
        {"wall", {-120, 12}, -1, false, 60, 1, -12, 0},
        // At the ledge's right edge (x 512): turns when the ground marker passes it.
        {"ledge", {495, 76}, 1, false, 60, -1, -20, 8},
        // A ledge and a wall in the same frame (a block hangs above the gap, clear of
        // the ground test): two turns, still walking toward the block.
        {"wall and ledge", {508, 76}, 1, true, 1, 1, 0.3f, 0.4f},
        // A scale that is not exactly 1 becomes (1, 1, 1) at the first turn (in the air: no floor ahead).
        {"scale 2", {100, 120}, 2, false, 1, 1, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* wall = c.wallAhead ? lab.box("wall", {524, 86}, {16, 28}, "Solid", false, "Platforms") : nullptr;
        lab.h.step(2);  // the wall takes its place in the world at a physics step
        GameObject* skel = lab.spawnPrefab("Skeleton", c.at, {c.scaleX, 1, 1});
        lab.h.step(c.frames);
        EXPECT_EQ(skel->localScale, (Vec3{c.scaleAfter, 1, 1}));
        float dx = skel->position().x - c.at.x;
        EXPECT_GE(dx, c.minDx);
        EXPECT_LE(dx, c.maxDx);
        lab.scene().destroy(skel);
        if (wall) lab.scene().destroy(wall);
        lab.h.step(1);
    }
}

TEST_F(GroundTest, TheRoomsWalkersStayOnTheirFloors) {
    CombatLab room;
    ASSERT_TRUE(room.load());
    room.h.step(60 * 60);  // a minute
    GameObject* ledge = room.obj("skeleton_ledge");
    GameObject* floor = room.obj("skeleton_floor");
    GameObject* right = room.obj("skeleton_right");
    ASSERT_TRUE(ledge && floor && right);
    EXPECT_GE(ledge->position().x, 320 - 8);
    EXPECT_LE(ledge->position().x, 512 + 8);
    EXPECT_EQ(ledge->position().y, 76);
    EXPECT_GE(floor->position().x, -144);
    EXPECT_LE(floor->position().x, 720);
    EXPECT_GE(right->position().x, 752);
    EXPECT_LE(right->position().x, 944);
    // The ghoul crept to its lair and waits there.
    EXPECT_EQ(room.obj("ghoul")->position().xy(), (Vec2{560, 0}));
}

TEST_F(GroundTest, AShortPeriodMoverMovesStandsAndVanishes) {
    GameObject* goal = lab.marker("goal", {1000, 100});
    GameObject* mover = lab.marker("mover", {0, 100});
    auto b = lab.engine().registry().create("PatrolBehavior");
    auto* patrol = static_cast<game::PatrolBehavior*>(b.get());
    patrol->targetPos = goal;
    patrol->speed = 60;
    patrol->shortPeriod = true;
    mover->addBehaviour(std::move(b));
    ObjectRef ref = mover;
    lab.h.step(15);  // 0.25 s
    EXPECT_NEAR(mover->position().x, 0.25f * 60, 1.5f);
    EXPECT_FALSE(patrol->cantMove);
    lab.h.step(9);  // 0.4 s
    EXPECT_TRUE(patrol->cantMove);
    float stopped = mover->position().x;
    EXPECT_NEAR(stopped, 0.3f * 60, 1.5f);
    lab.h.step(27);  // 0.85 s
    ASSERT_TRUE(ref);
    EXPECT_EQ(mover->position().x, stopped);
    lab.h.step(6);  // 0.95 s
    EXPECT_FALSE(ref);
}

TEST_F(GroundTest, HeldBackEnemiesAppearOnlyOnceTheWhipIsOwned) {
    for (bool whip : {false, true}) {
        SCOPED_TRACE(whip ? "with the whip" : "without the whip");
        CombatLab room;
        ASSERT_TRUE(room.load());
        room.state()->whipActive = whip;
        room.h.step(2);
        GameObject* late = room.scene().findAny("skeleton_late");
        ASSERT_NE(late, nullptr);
        EXPECT_EQ(late->activeInHierarchy(), whip);
    }
}

}  // namespace
