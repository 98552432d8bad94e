#pragma once
// The bouncing sphere of the mandragora and the master: thrown by the pool,
// it bounces about for 2.0 to 2.5 seconds and goes back to the pool, or at once
// when it bumps into the player's body (a solid contact; trigger areas do not
// count).
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class sphereBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<sphereBehavior>& t);

    ObjectRef pool;        // "ObjectPool"
    float life_time = 0;   // seconds of the current life

    // Called by the pool on every reuse, once the sphere is shown again.
    void restartLifeCicle();

    void onStart() override;
    void update() override;
    void onCollisionEnter(const Collision& contact) override;

private:
    void drawLifeTime();
    void end();
    Sequence life();
    SequenceHandle life_;
};

}  // namespace ew::game
