/*
 * Steps the object toward targetPos once a frame until cantMove is set; with shortPeriod, onStart
 * also runs a sequence that sets that flag and later destroys the object.
 */
#include "enemies/PatrolBehavior.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace ew::game {

void PatrolBehavior::declare(TypeBuilder<PatrolBehavior>& t) {
    using P = PatrolBehavior;
    t.field("targetPos", &P::targetPos)
        .field("speed", &P::speed)
        .field("shortPeriod", &P::shortPeriod)
        .field("cantMove", &P::cantMove);
}

void PatrolBehavior::onStart() {
    if (shortPeriod) startSequence(briefly());
}

Sequence PatrolBehavior::briefly() {
    co_await wait(0.3);
    // update reads this flag on its next call, so the object stands still while the second wait
    // runs.
    cantMove = true;
    co_await wait(0.6);
    engine().scene().destroy(&object());
}

void PatrolBehavior::update() {
    if (cantMove || !targetPos) return;
    Vec2 here = object().position().xy();
    Vec2 there = targetPos->position().xy();
    if (here != there) object().setPosition(moveTowards(here, there, float(speed) * deltaTime()));
}

}  // namespace ew::game
