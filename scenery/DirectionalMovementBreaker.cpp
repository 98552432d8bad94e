/*
 * Each frame passes glideToward the target's current position and a step of `speed` times the
 * frame time, so a target that moves is followed.
 */
#include "scenery/DirectionalMovementBreaker.h"

#include "platform/core/game_object.h"
#include "scenery/glide.h"

namespace ew::game {

void DirectionalMovementBreaker::declare(TypeBuilder<DirectionalMovementBreaker>& t) {
    using M = DirectionalMovementBreaker;
    t.field("target", &M::target).field("speed", &M::speed).field("stopMovement", &M::stopMovement);
}

void DirectionalMovementBreaker::update() {
    if (stopMovement || !target) return;
    glideToward(object(), target->position(), speed * deltaTime());
}

}  // namespace ew::game
