/*
 * Follows the player's current form in the fixed step. The form is looked up by name each time
 * because it can change, and reach, facing and movement are all worked out from that one lookup.
 */
#include "enemies/EnemyEyeballBehavior.h"

#include <cmath>

#include "hero/HeroesManager.h"
#include "platform/core/game_object.h"

namespace ew::game {

namespace {
constexpr float kReachX = 128;  // units, borders included
constexpr float kReachY = 96;
}  // namespace

void EnemyEyeballBehavior::declare(TypeBuilder<EnemyEyeballBehavior>& t) {
    using E = EnemyEyeballBehavior;
    t.field("heroManager", &E::heroManager).field("hero", &E::hero).field("speed", &E::speed).field("range", &E::range);
}

void EnemyEyeballBehavior::onStart() {
    if (!heroManager) {
        heroManager = find("HeroesManager");
        hero = find("Hero");
    }
}

void EnemyEyeballBehavior::fixedUpdate() {
    HeroesManager* manager = heroManager ? heroManager->get<HeroesManager>() : nullptr;
    hero = find(manager && manager->morphing ? "Cat" : "Hero");
    // With no form found the eyeball stays put, and range keeps its last value.
    if (!hero) return;
    Vec3 f = hero->position();
    Vec3 e = object().position();
    // Both axes must fit: offsets of 128 and 96 are within reach, 100 and 97 are not.
    range = std::fabs(f.x - e.x) <= kReachX && std::fabs(f.y - e.y) <= kReachY;
    // Facing ignores the reach, so the eyeball looks toward a distant form too; at equal x it
    // stays as it was.
    if (f.x < e.x) object().localScale = {1, 1, 1};
    else if (f.x > e.x) object().localScale = {-1, 1, 1};
    if (range && e != f) object().setPosition(moveTowards(e, f, speed * fixedDeltaTime()));
}

}  // namespace ew::game
