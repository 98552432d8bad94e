#pragma once
// A prop that glides to its `target` point unless held by `stopMovement`:
// a lift waits with it set and is sent off by clearing it.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class DirectionalMovementBreaker : public Behaviour {
public:
    static void declare(TypeBuilder<DirectionalMovementBreaker>& t);

    ObjectRef target;           // the point it glides to
    float speed = 0;            // units per second
    bool stopMovement = false;  // holds it where it is

    void update() override;
};

}  // namespace ew::game
