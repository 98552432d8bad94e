/*
 * Steps an object toward its target while a flag is set; clearing the flag halts it midway, and
 * setting it again resumes from there.
 */
#include "scenery/ObjectMoverBehavior.h"

#include "platform/core/game_object.h"
#include "scenery/glide.h"

namespace ew::game {

void ObjectMoverBehavior::declare(TypeBuilder<ObjectMoverBehavior>& t) {
    using M = ObjectMoverBehavior;
    t.field("target", &M::target).field("speed", &M::speed).field("canMove", &M::canMove);
}

void ObjectMoverBehavior::update() {
    if (!canMove || !target) return;
    glideToward(object(), target->position(), speed * deltaTime());
}

}  // namespace ew::game
