/*
 * Walks the fire creature to and fro and runs its two-stage flame. update moves it whatever the
 * stage of the flame, while resetFire sets the small flame and starts kindle, which later raises
 * it to the blaze.
 */
#include "enemies/EnemyFireBehavior.h"

#include "platform/core/game_object.h"
#include "platform/render/animator.h"

namespace ew::game {

void EnemyFireBehavior::declare(TypeBuilder<EnemyFireBehavior>& t) {
    using F = EnemyFireBehavior;
    t.field("posX", &F::posX)
        .field("negX", &F::negX)
        .field("targetPos", &F::targetPos)
        .field("speed", &F::speed)
        .field("animator", &F::animator);
    t.op("resetFire", &F::resetFire);
}

void EnemyFireBehavior::findAnimator() {
    // Keeps the object that holds the Animator, not the component, which is fetched from it at
    // each use.
    if (!animator)
        if (auto* a = object().getInChildren<Animator>()) animator = &a->object();
}

void EnemyFireBehavior::onStart() { findAnimator(); }

void EnemyFireBehavior::resetFire() {
    // Needed here as well as in onStart, because a landing ember calls resetFire right after
    // showing the creature, which can be before its first start.
    findAnimator();
    if (Animator* a = animator ? animator->get<Animator>() : nullptr) a->setInt("AnimState", 0);
    startSequence(kindle());
}

Sequence EnemyFireBehavior::kindle() {
    co_await wait(kKindle);
    if (Animator* a = animator ? animator->get<Animator>() : nullptr) a->setInt("AnimState", 1);
}

void EnemyFireBehavior::update() {
    if (!targetPos) return;
    const float x = object().position().x;
    if (x == targetPos->position().x) return;
    // With posX at 100 it turns once x is above 116; at exactly 116 it still walks on. The turn
    // comes before the step, so the marker is read on its new side.
    if (posX && x > posX->position().x + kOvershoot) object().localScale = {-1, 1, 1};
    else if (negX && x < negX->position().x - kOvershoot) object().localScale = {1, 1, 1};
    object().setPosition(moveTowards(object().position().xy(), targetPos->position().xy(), float(speed) * deltaTime()));
}

}  // namespace ew::game
