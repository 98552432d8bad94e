#pragma once
// What hurts the player form it sits on ("Hero" or "Cat"): anything tagged
// "Enemy", and "Boss" while `boss_vulnerable`. A contact starts the
// invulnerable time; the next frame tick takes one half heart from the game
// state, flashes the screen, throws blood from the pool and knocks the form
// up. The invulnerability is counted in frame ticks, not seconds, and stands
// still while the pause map is open. When the last half heart goes the game
// state calls destroyHero: the form bursts into a skull, body parts and blood
// and the game-over screen comes up.
#include <cstdint>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class gameOverBehavior;

class DamageBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<DamageBehavior>& t);

    ObjectRef variables;          // the game state "HeroVariables"
    ObjectRef pool;               // "ObjectPool"; without it nothing hurts
    ObjectRef damageEffect;       // the hurt-flash overlay (SelfDamageEffectBehavior)
    bool hit = false;             // touching something harmful
    int32_t timer = 0;            // invulnerability left, frame ticks
    int32_t delayTime = 150;      // invulnerability length, frame ticks
    float jumpVelocity_x = 0;     // the knock given at the moment of damage
    float jumpVelocity_y = 120.0f;
    PrefabRef scull;              // thrown at death; dynamic bodies, all three
    PrefabRef bodyParts;
    bool boss_vulnerable = false; // contact with "Boss" hurts
    PrefabRef blood;
    ObjectRef animator;           // the object with the form's Animator (empty: own)

    // The death of this form (called by the game state's decreaseLifes).
    void destroyHero();

    void update() override;
    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;
    void onCollisionEnter(const Collision& contact) override;

private:
    gameOverBehavior* gameOver();
    void takeDamage();
    void throwCopies(const PrefabRef& tmpl, int count, Vec3 at, int sideFrom, int sideTo);
    Sequence releaseCollision();

    ObjectRef canvas_;  // "Canvas", with the game-over screen and the map
    ObjectRef level_;   // "LevelDetails", which names the room
};

}  // namespace ew::game
