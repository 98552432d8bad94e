/*
 * Two parts share the glint: `update` always pulls it toward its resting point, while a looping
 * sequence throws it back to the start.
 */
#include "scenery/SnineAnimationBehavior.h"

#include "platform/core/game_object.h"
#include "scenery/glide.h"

namespace ew::game {

void SnineAnimationBehavior::declare(TypeBuilder<SnineAnimationBehavior>& t) {
    using M = SnineAnimationBehavior;
    t.field("shine", &M::shine).field("speed", &M::speed).field("idlePos", &M::idlePos).field("targetPos", &M::targetPos);
}

void SnineAnimationBehavior::onStart() {
    if (shine && targetPos) shine->setPosition(targetPos->position());
    cycle_ = startSequence(glint());
}

// `cycle_` is set first in `onStart`, so an enable before that starts nothing.
void SnineAnimationBehavior::onEnable() {
    // Hiding the object ends its sequences: shown again, it glints on.
    if (cycle_ && !sequenceRunning(cycle_)) cycle_ = startSequence(glint());
}

void SnineAnimationBehavior::update() {
    if (!shine || !targetPos) return;
    // A sweep has five seconds: at speed 2 it covers 10 units at most.
    glideToward(*shine, targetPos->position(), speed * deltaTime());
}

Sequence SnineAnimationBehavior::glint() {
    for (;;) {
        co_await wait(kCycle);
        if (shine && idlePos) shine->setPosition(idlePos->position());
    }
}

}  // namespace ew::game
