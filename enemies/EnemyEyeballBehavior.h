#pragma once
// An eyeball that drifts toward whichever form the player controls, the cat
// while the heroes manager has it in play, else the hero, whenever that form
// is within 128 units horizontally and 96 vertically. It faces left at scale
// x 1 and right at -1. It carries no damage rule: the room pairs it with one.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class EnemyEyeballBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<EnemyEyeballBehavior>& t);

    ObjectRef heroManager;  // "HeroesManager"
    ObjectRef hero;         // the form being followed
    float speed = 0;        // units per second
    bool range = false;     // the followed form is within reach

    void onStart() override;
    void fixedUpdate() override;
};

}  // namespace ew::game
