/*
 * Shows and fades the overlay by writing AnimState on its Animator; that number is also the only
 * record of whether the flash is on.
 */
#include "hero/SelfDamageEffectBehavior.h"

#include "platform/core/game_object.h"
#include "platform/render/animator.h"

namespace ew::game {

void SelfDamageEffectBehavior::declare(TypeBuilder<SelfDamageEffectBehavior>& t) {
    t.field("animator", &SelfDamageEffectBehavior::animator);
    t.op("showDamageEffect", &SelfDamageEffectBehavior::showDamageEffect)
        .op("hideDamageEffect", &SelfDamageEffectBehavior::hideDamageEffect);
}

Animator* SelfDamageEffectBehavior::anim() const {
    GameObject* o = animator ? animator.get() : &object();
    return o->get<Animator>();
}

void SelfDamageEffectBehavior::showDamageEffect() {
    if (Animator* a = anim()) a->setInt("AnimState", 1);
}

void SelfDamageEffectBehavior::hideDamageEffect() {
    Animator* a = anim();
    // A hide with no flash showing, or a second hide, changes nothing, so the fade cannot start by
    // itself.
    if (a && a->getInt("AnimState") == 1) a->setInt("AnimState", 2);
}

}  // namespace ew::game
