/*
 * Walks an object sideways to a target, turning it by mirroring its scale.
 */
#include "scenery/SimpleMovementBreaker.h"

#include "platform/core/game_object.h"
#include "scenery/glide.h"

namespace ew::game {

void SimpleMovementBreaker::declare(TypeBuilder<SimpleMovementBreaker>& t) {
    using M = SimpleMovementBreaker;
    t.field("target", &M::target)
        .field("speed", &M::speed)
        .field("stopMovement", &M::stopMovement)
        .field("facing", &M::facing);
}

void SimpleMovementBreaker::update() {
    if (stopMovement || !target) return;
    const Vec3 at = object().position();
    const float x = target->position().x;
    if (!facing) {
        // The whole scale is replaced, so a figure of another size becomes size 1.
        if (x > at.x) object().localScale = {1, 1, 1};
        else if (x < at.x) object().localScale = {-1, 1, 1};
    }
    // With its own y and z in the goal, the full step goes into x.
    glideToward(object(), {x, at.y, at.z}, speed * deltaTime());
}

}  // namespace ew::game
