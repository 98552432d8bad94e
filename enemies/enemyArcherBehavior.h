#pragma once
// The archer stands still, always faces the hero or the cat (the cat when
// both are out), and every 4 s draws its bow: the shooting animation
// (AnimState 2) calls createProjectile, which looses an arrow from the pool
// at `target`. Its hit points are those of the standartEnemyBehavior on the
// same object; a dead archer looses nothing.
#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class enemyArcherBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<enemyArcherBehavior>& t);

    static constexpr double kPeriod = 4.0;  // seconds between two draws of the bow

    ObjectRef variables;  // "HeroVariables"
    ObjectRef pool;       // "ObjectPool"
    ObjectRef target;     // where arrows appear
    ObjectRef effect;     // a flash shown at each arrow
    ObjectRef hero;       // "Hero"
    ObjectRef cat;        // "Cat"
    ObjectRef audio;
    ClipRef sound;        // the bow
    ObjectRef animator;   // the object with the own Animator
    bool fx = false;      // sound effects on
    bool death = false;   // the standartEnemyBehavior's dead flag

    void createProjectile();
    void playSound();

    void onStart() override;
    void update() override;

private:
    Sequence firing();
    void face(const ObjectRef& form);
    void copyDeath();
};

}  // namespace ew::game
