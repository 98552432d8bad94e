/*
 * Spins an ember and, on solid ground, swaps it for its fire creature: the creature is placed and
 * turned while the ember goes out, then shown and lit.
 */
#include "enemies/DeadlySpawnBehavior.h"

#include "enemies/EnemyFireBehavior.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace ew::game {

void DeadlySpawnBehavior::declare(TypeBuilder<DeadlySpawnBehavior>& t) {
    t.field("spawnObject", &DeadlySpawnBehavior::spawnObject).field("rotate", &DeadlySpawnBehavior::rotate);
}

void DeadlySpawnBehavior::update() {
    if (rotate) object().localRotation += kSpin * deltaTime();
}

void DeadlySpawnBehavior::onTriggerEnter(GameObject& other) {
    // An ember already put out ignores further contacts, so touching two solids at once does not
    // place the creature twice.
    if (other.tag != "Solid" || !object().activeInHierarchy()) return;
    if (!spawnObject) {
        object().setActive(false);
        return;
    }
    Vec3 at = spawnObject->position();
    // Only x is taken over. The creature keeps its own y and z, so it has to wait at the height
    // where it is to appear.
    at.x = object().position().x;
    spawnObject->setPosition(at);
    object().setActive(false);
    spawnObject->localScale = engine().random().range(0, 1) == 1 ? Vec3{1, 1, 1} : Vec3{-1, 1, 1};
    spawnObject->setActive(true);
    // Puts the flame back to its small state, so a creature shown again does not begin in its last
    // blaze.
    if (auto* fire = spawnObject->get<EnemyFireBehavior>()) fire->resetFire();
}

}  // namespace ew::game
