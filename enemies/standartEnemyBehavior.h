#pragma once
// Hit points of a plain enemy. Every touch of the whip's striking area
// ("Weapon") or of a hero fireball ("fireball") costs one point; a fireball is
// given back to the pool whatever it does. The enemy bleeds while it survives
// and explodes on the blow that would leave it below 1, with a screen ripple
// when the game state's specialFX is on. Nothing else it touches matters.
#include <cstdint>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class ObjectPool;

class standartEnemyBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<standartEnemyBehavior>& t);

    ObjectRef variables;   // "HeroVariables"
    bool fx = false;       // last read value of the game state's fxActive
    int32_t lifes = 3;     // hit points
    ObjectRef animator;    // the object with the own Animator, looked up on start
    bool dead = false;
    ObjectRef audio;       // the AudioSource that plays the hit sound
    ClipRef hit;           // the hit sound

    void soundHit();

    void onStart() override;
    void onTriggerEnter(GameObject& other) override;

private:
    void die(ObjectPool* pool);
};

}  // namespace ew::game
