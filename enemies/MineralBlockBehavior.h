#pragma once
// A breakable block of stone that bars the way. The whip's striking area
// ("Weapon") and the hero's fireballs ("fireball") chip it; a fireball is
// given back to the pool. The block wears down, one hit point a blow, only
// when the hero owned the fireball spell as the room started (`weak`): a spell
// found later counts only once the room is loaded again. The blow that would
// leave it below 1 breaks it in an explosion, its chips thrown out and a small
// shake of the view (no screen ripple: those are for big moments). A block set to 1 hit point breaks at the first
// blow, spell or not. A broken block is not remembered: it stands again in a
// reloaded room.
#include <cstdint>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class ObjectPool;

class MineralBlockBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<MineralBlockBehavior>& t);

    ObjectRef variables;   // "HeroVariables"
    bool fx = false;       // last read value of the game state's fxActive
    int32_t lifes = 2;     // hit points
    ObjectRef animator;    // the object with the own Animator, looked up on start
    bool dead = false;     // set when broken
    ObjectRef audio;       // the AudioSource that plays the hit sound
    ClipRef hit;           // the hit sound
    bool weak = false;     // the game state's spellActive as the room started

    void soundHit();

    void onStart() override;
    void update() override;
    void onTriggerEnter(GameObject& other) override;

private:
    void breakApart(ObjectPool* pool);
};

}  // namespace ew::game
