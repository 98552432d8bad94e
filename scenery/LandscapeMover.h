#pragma once
// A landscape layer that always glides to its `target` point, at `speed`
// units a second (100 unless the room says otherwise), and then stays. The
// layer objects, `index_` and `canMove` are kept for the room data; the glide
// does not use them.
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class LandscapeMover : public Behaviour {
public:
    static void declare(TypeBuilder<LandscapeMover>& t);

    ObjectRef landscape, background_1, background_2;  // not used
    ObjectRef target;                                 // the point it glides to
    float speed = 100.f;                              // units per second
    int32_t index_ = 0;                               // not used
    bool canMove = false;                             // not used

    void update() override;
};

}  // namespace ew::game
