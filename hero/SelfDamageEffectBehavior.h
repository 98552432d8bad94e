#pragma once
// The hurt flash over the whole screen. Its own animation's AnimState: 1 the
// flash shows (a red burst settling into a faint pulse at the edges while
// the hero cannot be hurt), 2 it fades away.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew {
class Animator;
}  // namespace ew

namespace ew::game {

class SelfDamageEffectBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<SelfDamageEffectBehavior>& t);

    ObjectRef animator;  // the object with the overlay's Animator (empty: own)

    void showDamageEffect();  // AnimState 1
    void hideDamageEffect();  // AnimState 2, only from 1

private:
    Animator* anim() const;
};

}  // namespace ew::game
