/*
 * Adds flames and an animation state to the burst cycle of burstEmitter: the start of a burst sets
 * AnimState to 1 and shows the effect, its end sets it back to 0.
 */
#include "enemies/FlamethroverBehavior.h"

#include "enemies/ObjectPool.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"

namespace ew::game {

void FlamethroverBehavior::declare(TypeBuilder<FlamethroverBehavior>& t) {
    t.inherit<burstEmitter>();
    t.field("animator", &FlamethroverBehavior::animator);
}

void FlamethroverBehavior::onStart() {
    // An animator already set is kept; the search runs before the base's start, so a burst finds
    // the reference filled.
    if (!animator)
        if (auto* a = object().getInChildren<Animator>()) animator = &a->object();
    burstEmitter::onStart();
}

void FlamethroverBehavior::setAnimState(int v) {
    if (Animator* a = animator ? animator->get<Animator>() : nullptr) a->setInt("AnimState", v);
}

void FlamethroverBehavior::burstStarts() {
    setAnimState(1);
    if (effect) effect->setActive(true);
}

void FlamethroverBehavior::burstEnds() { setAnimState(0); }

// `target` gives the spawn point, this object the scale the flame copies.
void FlamethroverBehavior::fire(ObjectPool& p) { p.createFlameProjectile(target.get(), &object()); }

}  // namespace ew::game
