/*
 * Moves a layer toward a target whose position is read again each frame, so a target that moves is
 * followed.
 */
#include "scenery/LandscapeMover.h"

#include "platform/core/game_object.h"
#include "scenery/glide.h"

namespace ew::game {

void LandscapeMover::declare(TypeBuilder<LandscapeMover>& t) {
    using M = LandscapeMover;
    t.field("landscape", &M::landscape)
        .field("background_1", &M::background_1)
        .field("background_2", &M::background_2)
        .field("target", &M::target)
        .field("speed", &M::speed)
        .field("index_", &M::index_)
        .field("canMove", &M::canMove);
}

void LandscapeMover::update() {
    // Without a target the layer stays where it is.
    if (!target) return;
    glideToward(object(), target->position(), speed * deltaTime());
}

}  // namespace ew::game
