/*
 * Ends attack and effect animations through operations that declare registers by name. The Enter
 * and Exit ones write AnimState through setAnimState, and two of those also drop a PlayerMovement
 * flag on their own object. The others put an effect away: by deactivating it, handing it to the
 * ObjectPool, or destroying it through the scene.
 */
#include "hero/AnimationBreaker.h"

#include "enemies/ObjectPool.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"

namespace ew::game {

void AnimationBreaker::declare(TypeBuilder<AnimationBreaker>& t) {
    using A = AnimationBreaker;
    t.field("animator", &A::animator);
    t.op("StartBasicAttackEffect", &A::StartBasicAttackEffect)
        .op("ExitBasicEnemyAttackEffect", &A::ExitBasicEnemyAttackEffect)
        .op("ExitBasicWhipEffect", &A::ExitBasicWhipEffect)
        .op("hideWhipEffect", &A::hideWhipEffect)
        .op("ExitBasicAttackEffect", &A::ExitBasicAttackEffect)
        .op("hideEffect", &A::hideEffect)
        .op("hideEffectInPool", &A::hideEffectInPool)
        .op("destroyEffect", &A::destroyEffect);
}

void AnimationBreaker::onStart() {
    if (!animator) animator = &object();
}

void AnimationBreaker::setAnimState(int v) {
    // An empty reference, as before onStart has run, falls back to the own object; one without an
    // Animator is passed over.
    GameObject* o = animator ? animator.get() : &object();
    if (Animator* a = o->get<Animator>()) a->setInt("AnimState", v);
}

void AnimationBreaker::StartBasicAttackEffect() { setAnimState(1); }

void AnimationBreaker::ExitBasicEnemyAttackEffect() { setAnimState(0); }

void AnimationBreaker::ExitBasicWhipEffect() {
    setAnimState(0);
    if (auto* pm = object().get<PlayerMovement>()) pm->whipActive = false;
}

void AnimationBreaker::hideWhipEffect() {
    // The flag sits on another object here, so it is looked up by name; the lash hides even when
    // no hero is found.
    if (GameObject* hero = find("Hero"))
        if (auto* pm = hero->get<PlayerMovement>()) pm->whipActive = false;
    object().setActive(false);
}

void AnimationBreaker::ExitBasicAttackEffect() {
    setAnimState(0);
    if (auto* pm = object().get<PlayerMovement>()) pm->shooting = false;
}

void AnimationBreaker::hideEffect() { object().setActive(false); }

void AnimationBreaker::hideEffectInPool() {
    if (GameObject* p = find("ObjectPool"))
        if (auto* pool = p->get<ObjectPool>()) pool->disableArrowEffect(&object());
}

void AnimationBreaker::destroyEffect() {
    if (hasEngine()) engine().scene().destroy(&object());
}

}  // namespace ew::game
