#pragma once
// A figure that walks level to the x of its `target` point unless held by
// `stopMovement` (a shadow released in a story scene). It turns to face the
// target first (scale (1, 1, 1) when the target is to its right, (-1, 1, 1)
// to its left, unchanged when level with it) unless `facing` says it never
// turns. Only its x changes.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class SimpleMovementBreaker : public Behaviour {
public:
    static void declare(TypeBuilder<SimpleMovementBreaker>& t);

    ObjectRef target;           // the point whose x it walks to
    float speed = 0;            // units per second
    bool stopMovement = false;  // holds it where it is
    bool facing = false;        // never turn

    void update() override;
};

}  // namespace ew::game
