/*
 * Counts the blows an enemy takes. onTriggerEnter lets isHeroBlow filter what touched it, then
 * either plays the hurt reaction and takes a point, or hands over to die, which clears the hit
 * points before burstApart runs.
 */
#include "enemies/standartEnemyBehavior.h"

#include "enemies/ObjectPool.h"
#include "enemies/heroBlows.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "state/HeroVariables.h"

namespace ew::game {

void standartEnemyBehavior::declare(TypeBuilder<standartEnemyBehavior>& t) {
    using S = standartEnemyBehavior;
    t.field("variables", &S::variables)
        .field("fx", &S::fx)
        .field("lifes", &S::lifes)
        .field("animator", &S::animator)
        .field("dead", &S::dead)
        .field("audio", &S::audio)
        .field("hit", &S::hit);
    t.op("soundHit", &S::soundHit);
}

void standartEnemyBehavior::onStart() {
    if (!variables) variables = find("HeroVariables");
    if (!animator)
        if (auto* a = object().getInChildren<Animator>()) animator = &a->object();
}

void standartEnemyBehavior::soundHit() {
    playHitSound(heroVariables(variables), fx, audio.get(), hit);
}

void standartEnemyBehavior::onTriggerEnter(GameObject& other) {
    GameObject* poolObj = find("ObjectPool");
    ObjectPool* pool = poolObj ? poolObj->get<ObjectPool>() : nullptr;
    // The pool may be null here; it is passed on as it is, and the debris call below tests it.
    if (!isHeroBlow(other, pool)) return;

    if (lifes < 2) {  // lifes - 1 would be below 1: the blow is lethal
        die(pool);
        return;
    }
    soundHit();
    if (pool) pool->createBloodDebris(&object());
    if (Animator* a = animator ? animator->get<Animator>() : nullptr) a->setInt("AnimState", 1);
    // From 3 points, two blows leave 2 and then 1; the third takes the lethal branch and never
    // gets here.
    lifes -= 1;
}

void standartEnemyBehavior::die(ObjectPool* pool) {
    lifes = 0;
    dead = true;
    burstApart(engine(), object(), heroVariables(variables), pool, &HeroVariables::soundEnemyDeath);
}

}  // namespace ew::game
