#pragma once
// A blood drop: thrown by the pool, it falls for two seconds and goes back.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class BloodBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<BloodBehavior>& t);

    ObjectRef pool;  // "ObjectPool"

    // Called by the pool on every reuse, once the drop is shown again.
    void restartLifeCicle();

    void onStart() override;

private:
    Sequence life();
    SequenceHandle life_;
};

}  // namespace ew::game
