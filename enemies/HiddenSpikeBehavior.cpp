/*
 * Each update chooses the marker by `reveal` and moves one step towards it, so a change in
 * mid-glide turns the spike round from where it is. Whatever is stored in `target` is overwritten
 * from the two markers.
 */
#include "enemies/HiddenSpikeBehavior.h"

#include "platform/core/game_object.h"

namespace ew::game {

void HiddenSpikeBehavior::declare(TypeBuilder<HiddenSpikeBehavior>& t) {
    using H = HiddenSpikeBehavior;
    t.field("target", &H::target)
        .field("idlePos", &H::idlePos)
        .field("attackPos", &H::attackPos)
        .field("speed", &H::speed)
        .field("reveal", &H::reveal);
}

void HiddenSpikeBehavior::onStart() { target = idlePos; }

void HiddenSpikeBehavior::update() {
    target = reveal ? attackPos : idlePos;
    if (!target) return;
    Vec3 here = object().position(), there = target->position();
    if (here != there) object().setPosition(moveTowards(here, there, speed * deltaTime()));
}

}  // namespace ew::game
