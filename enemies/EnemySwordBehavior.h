#pragma once
// A flying sword thrown by the master. Given a `target`, it turns its point
// toward it for half a second, then flies there along an arc (reaching it
// after `journeyTime` at the latest) and explodes 2 s after it set off,
// wherever it is. Without a target it never moves.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class EnemySwordBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<EnemySwordBehavior>& t);

    static constexpr double kAim = 0.5, kLife = 2.0;  // seconds

    ObjectRef target;           // the point it flies to
    float turnSpeed = 10;       // aiming speed (interpolation factor per second)
    bool catched = false;       // aiming has begun
    bool canMove = false;       // flight has begun
    bool angleCatched = false;  // aiming is over
    float journeyTime = 1.5f;   // seconds
    float startTime = 0;        // game time at which the flight began

    void setTarget(GameObject* targetObject) { target = targetObject; }

    void fixedUpdate() override;

private:
    Sequence launch();
    Sequence end();
};

}  // namespace ew::game
