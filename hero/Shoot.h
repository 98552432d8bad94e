#pragma once
// The fireball spell. Each whip stroke casts one (once the fire gem has been
// found) 0.2 s after the stroke starts, from where `croschair` is then, unless
// a wall stands between the hero and that point; the cast flash shows either
// way. The touch shoot button casts at once, without the wall check. At least
// `shootDelay` seconds must lie between two fireballs.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class HeroVariables;
class PlayerMovement;

class Shoot : public Behaviour {
public:
    static void declare(TypeBuilder<Shoot>& t);

    ObjectRef idlePosition;   // start of the line-of-fire check, inside the hero (a child marker)
    ObjectRef croschair;      // where fireballs and the flash appear, in front of the hero
    ObjectRef projectile;     // must be set for the touch shoot button to work
    ObjectRef effect;         // the cast flash
    float shootDelay = 0.2f;  // seconds between two fireballs
    float timeElapsed = 0;    // seconds since the last fireball
    ObjectRef animator;       // the object with the hero's Animator (empty: own)
    bool obstacle = false;    // the line of fire hits the layer "Platforms"
    bool onhold = false;      // declared, not used
    ObjectRef pool;           // "ObjectPool"

    // Called by the whip stroke.
    void spellAttack();
    // The touch shoot button.
    void touchShoot();
    // Asks the pool for a fireball at `pos`, turned the way the hero faces.
    void CreateProjectile(GameObject* pos);

    void onStart() override;
    void update() override;

private:
    Sequence cast();
    HeroVariables* gameState() const;
    ObjectRef variables_;
};

}  // namespace ew::game
