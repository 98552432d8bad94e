#pragma once
// The fire creature a landed ember becomes. It walks toward its `targetPos`
// marker (a child ahead of it, so it walks the way it faces) and turns back
// once it is more than 16 units beyond the fixed points `posX` (right) or
// `negX` (left). `resetFire` lights it small (AnimState 0); 4 s later it
// blazes up (AnimState 1).
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class EnemyFireBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<EnemyFireBehavior>& t);

    static constexpr double kKindle = 4.0;  // seconds from lighting to blazing
    static constexpr float kOvershoot = 16;  // units beyond a turning point

    ObjectRef posX;       // the right turning point
    ObjectRef negX;       // the left turning point
    ObjectRef targetPos;  // the marker it walks toward
    int32_t speed = 0;    // units per second
    ObjectRef animator;   // the object with the own Animator

    void resetFire();

    void onStart() override;
    void update() override;

private:
    Sequence kindle();
    void findAnimator();
};

}  // namespace ew::game
