/*
 * Handles blows on a breakable block. onStart() copies two settings from the game state; from then
 * on onTriggerEnter() decides whether a contact counts, and either chips the block or hands over
 * to breakApart().
 */
#include "enemies/MineralBlockBehavior.h"

#include "enemies/ObjectPool.h"
#include "enemies/heroBlows.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "state/HeroVariables.h"

namespace ew::game {

void MineralBlockBehavior::declare(TypeBuilder<MineralBlockBehavior>& t) {
    using M = MineralBlockBehavior;
    t.field("variables", &M::variables)
        .field("fx", &M::fx)
        .field("lifes", &M::lifes)
        .field("animator", &M::animator)
        .field("dead", &M::dead)
        .field("audio", &M::audio)
        .field("hit", &M::hit)
        .field("weak", &M::weak);
    t.op("soundHit", &M::soundHit);
}

void MineralBlockBehavior::onStart() {
    if (!variables) variables = find("HeroVariables");
    // Read also when the room data named the game state, or such a block could never wear down.
    if (auto* hv = heroVariables(variables)) {
        fx = hv->fxActive;
        weak = hv->spellActive;
    }
    if (!animator)
        if (auto* a = object().getInChildren<Animator>()) animator = &a->object();
}

void MineralBlockBehavior::update() {
    // Fills only the reference; `fx` and `weak` keep what onStart() left in them.
    if (!variables) variables = find("HeroVariables");
}

void MineralBlockBehavior::soundHit() {
    playHitSound(heroVariables(variables), fx, audio.get(), hit);
}

void MineralBlockBehavior::onTriggerEnter(GameObject& other) {
    GameObject* poolObj = find("ObjectPool");
    ObjectPool* pool = poolObj ? poolObj->get<ObjectPool>() : nullptr;
    if (!isHeroBlow(other, pool)) return;

    // With `lifes` 2 and `weak` set, the first blow chips the block and leaves 1, and the second
    // ends here. This test stands before the one for `weak`, so a block at 1 breaks either way.
    if (lifes < 2) {  // lifes - 1 would be below 1: this blow breaks it
        breakApart(pool);
        return;
    }
    soundHit();
    if (pool) pool->createBloodDebris(&object());  // the chips
    // Without the spell a blow still sounds and throws chips, but costs no hit point and leaves
    // the animation alone.
    if (!weak) return;
    if (Animator* a = animator ? animator->get<Animator>() : nullptr) a->setInt("AnimState", 1);
    lifes -= 1;
}

void MineralBlockBehavior::breakApart(ObjectPool* pool) {
    lifes = 0;
    dead = true;
    breakBlock(engine(), object(), heroVariables(variables), pool);
}

}  // namespace ew::game
