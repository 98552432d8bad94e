#pragma once
// A prop that glides to its `target` point once it is told to: a gate half
// sliding open, a lift. Others start it by setting `canMove`; while it is set
// the prop glides there at `speed` units a second and then stays.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class ObjectMoverBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<ObjectMoverBehavior>& t);

    ObjectRef target;      // the point it glides to
    float speed = 0;       // units per second
    bool canMove = false;  // set to start it

    void update() override;
};

}  // namespace ew::game
