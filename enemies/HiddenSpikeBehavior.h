#pragma once
// A spike hidden in the floor. While `reveal` is set (the hero stands in its
// trigger area, HiddenSpikeTrigger) it glides up to `attackPos`, otherwise
// back down to `idlePos`, at `speed` units a second: it never jumps.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class HiddenSpikeBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<HiddenSpikeBehavior>& t);

    ObjectRef target;     // where it glides now
    ObjectRef idlePos;    // hidden
    ObjectRef attackPos;  // raised
    float speed = 0;      // units per second
    bool reveal = false;  // raised

    void onStart() override;
    void update() override;
};

}  // namespace ew::game
