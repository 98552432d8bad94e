#pragma once
// The gunner. It patrols its floor in a walk-and-pause rhythm (3 s walking,
// 2 s standing), turning at walls and ledges like the skeleton. When the hero
// steps into its sight zone (ahead of it as far as the marker `maxX`, from 32
// below its body up to the marker `maxY`) it stops, faces him and fires a
// shot at once and then every `shootNow` frames (counted in frames, not
// seconds) until he leaves the zone; then it stands 2 s and walks on.
//
// Only the whip ("Weapon") hurts it: the hero's fireballs pass by. It bleeds
// at the first blows and explodes, without a screen ripple, at the blow that
// would leave it below 1 hit point.
#include <cstdint>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class shootingEnemyBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<shootingEnemyBehavior>& t);

    ObjectRef variables;    // "HeroVariables"
    bool fx = false;        // last read value of the game state's fxActive
    ObjectRef idlePos;      // the body: start of both casts, reference for facing and the zone's bottom
    ObjectRef eyelinePos;   // ahead at body height: the wall test, where it walks, the muzzle
    ObjectRef groundPos;    // ahead and below: the ledge test
    ObjectRef maxX;         // the far end of the sight zone, ahead
    ObjectRef maxY;         // the top of the sight zone
    ObjectRef shine;        // the muzzle flash, shown at each shot
    PrefabRef projectile;   // the shot (BulletBehavior), copied fresh for each shot
    float speed = 0;        // walking speed, units per second
    ObjectRef animator;     // the object with the own Animator, looked up on start
    bool cantMove = false;  // walking paused
    bool attacked = false;  // engaged: the hero was seen and is shot at
    int32_t shootNow = 120; // frames between two shots
    int32_t shootTimer = 0; // frames left before the next shot may be fired
    int32_t lifes = 3;      // hit points
    bool dead = false;
    ObjectRef audio;        // plays both sounds
    ClipRef hit;            // hurt sound
    ClipRef shoot;          // shot sound

    static constexpr float kZoneBelow = 32;  // how far below its body it sees

    void shootHero();
    void CreateProjectile(Vec2 pos);  // a fresh copy of `projectile` at pos, facing as the gunner does
    void soundHit();
    void soundShoot();

    void onStart() override;
    void update() override;
    void onTriggerEnter(GameObject& other) override;

private:
    Sequence stopWalking();
    Sequence startWalking();
    void setAnimState(int v);
    void look(Vec2 hero);

    SequenceHandle startWalking_;
    bool warned_ = false;
};

}  // namespace ew::game
