#pragma once
// Hooks that animation events call at the end of attack, hit and effect
// animations: they clear the hero's attack states, hide or destroy effects and
// give pooled hit effects back. The hero's attack states are cleared only here.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class AnimationBreaker : public Behaviour {
public:
    static void declare(TypeBuilder<AnimationBreaker>& t);

    ObjectRef animator;  // the object with the own Animator, taken on start (empty: own)

    void StartBasicAttackEffect();      // own AnimState 1
    void ExitBasicEnemyAttackEffect();  // own AnimState 0
    void ExitBasicWhipEffect();         // own AnimState 0, the stroke is over
    void hideWhipEffect();              // the stroke of "Hero" is over, the lash hides
    void ExitBasicAttackEffect();       // own AnimState 0, the shot is over
    void hideEffect();
    void hideEffectInPool();            // a pooled hit effect goes back
    void destroyEffect();

    void onStart() override;

private:
    void setAnimState(int v);
};

}  // namespace ew::game
