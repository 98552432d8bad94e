// Contacts with the game's own objects and layers: what a batch of contacts
// delivers once one of its objects is gone, and debris passing through the
// player while it rests on everything else.
#include <gtest/gtest.h>

#include "enemies/standartEnemyBehavior.h"
#include "enemies_lab.h"

using namespace ew;
using namespace ew::test;

namespace {

using PhysicsContacts = AirborneLab;

// One fireball reaching two skeletons that stand one inside the other: both
// contacts come in the same step, but the fireball is given back at the first
// and must not strike the second.
TEST_F(PhysicsContacts, AnObjectGivenBackEarlierInTheBatchMeetsNothingMore) {
    GameObject* first = lab.spawnPrefab("Skeleton", {120, 12});
    GameObject* second = lab.spawnPrefab("Skeleton", {122, 12});
    ASSERT_TRUE(first && second);
    lab.h.step(1);
    GameObject* at = lab.marker("at", {first->position().x - 12, 12});
    game::ObjectPool& p = *lab.pool();
    GameObject* ball = p.createFireballProjectile(at, shooter);
    for (int i = 0; i < 10 && ball->activeSelf(); ++i) lab.h.step(1);
    ASSERT_FALSE(ball->activeSelf());
    int lifes = first->get<game::standartEnemyBehavior>()->lifes + second->get<game::standartEnemyBehavior>()->lifes;
    EXPECT_EQ(lifes, 2 + 3) << "one hit point in all";
    EXPECT_EQ(lab.copies("HitEffect"), 1);
}

// Blood thrown over the hero falls through him to the floor (rooms/world.layers.json
// sets "Debris" apart from "Player"), and still lands on the floor and on a crate.
TEST_F(PhysicsContacts, BloodFallsThroughTheHeroAndRestsOnTheFloor) {
    GameObject* hero = lab.hero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(lab.engine().layers().name(hero->layer), "Player");
    hero->setPosition(Vec2{200, 0});
    GameObject* crate = lab.box("crate", {260, 8}, {16, 16}, "Untagged", false);
    GameObject* onHero = lab.spawnPrefab("BloodDrop", {200, 50});
    GameObject* onCrate = lab.spawnPrefab("BloodDrop", {260, 50});
    ASSERT_TRUE(onHero && onCrate && crate);
    lab.h.step(60);
    EXPECT_NEAR(onHero->position().y, 2, 1.5) << "on the floor, under the hero";
    EXPECT_NEAR(onCrate->position().y, 18, 1.5) << "on the crate";
}

}  // namespace
