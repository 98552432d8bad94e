#pragma once
// The whip stroke. Once the whip has been found, "Fire3" (or the touch attack
// button) shows the lash, puts the hero in the attack pose and, with the fire
// gem, casts a fireball through Shoot. The stroke lasts until the animation
// calls ExitBasicWhipEffect on the hero or hideWhipEffect on the lash
// (AnimationBreaker); meanwhile no new stroke starts.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class HeroVariables;
class PlayerMovement;

class WhipAttack : public Behaviour {
public:
    static void declare(TypeBuilder<WhipAttack>& t);

    ObjectRef variables;      // the game state "HeroVariables"
    ObjectRef whip;           // the lash shown for one stroke
    ObjectRef animator;       // the object with the hero's Animator (empty: own)
    bool onhold = false;      // copy of PlayerMovement.onhold
    bool whipActive = false;  // copy of PlayerMovement.whipActive at the last attempt
    bool canAttack = false;   // copy of the game state's whipActive: the whip has been found

    // The touch attack button.
    void touchShoot();

    void onCreate() override;
    void update() override;

private:
    void attack();
    HeroVariables* gameState() const;
    PlayerMovement* movement() const;
};

}  // namespace ew::game
