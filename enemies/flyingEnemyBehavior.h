#pragma once
// A bat: it hangs in the air until the hero comes within 160 units both ways,
// then flies at him for 2 s, hangs still for 2 s, and so on while he stays
// within reach. Only the whip hurts it ("Weapon"); fireballs pass it by. It
// bleeds while it survives and bursts apart on the blow that would leave it
// below 1. It faces left at scale x 1 and right at -1.
#include <cstdint>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class flyingEnemyBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<flyingEnemyBehavior>& t);

    ObjectRef variables;    // "HeroVariables"
    bool fx = false;        // last read value of the game state's fxActive
    ObjectRef hero;         // "Hero", looked up until found
    int32_t lifes = 3;      // hit points
    ObjectRef animator;     // the object with the own Animator
    int32_t initSpeed = 45; // chasing speed, units per second
    bool follow = false;    // the hero is within reach and being chased
    bool dead = false;
    bool cantMove = true;   // the chase is paused
    ObjectRef audio;        // the AudioSource that plays the hit sound
    ClipRef hit;            // the hit sound

    void soundHit();

    void onStart() override;
    void update() override;
    void onTriggerEnter(GameObject& other) override;

private:
    Sequence chase();
    Sequence pause();
};

}  // namespace ew::game
