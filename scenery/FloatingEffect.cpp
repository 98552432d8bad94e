/*
 * Sets an object's height afresh from the game clock each frame instead of adding up steps, so the
 * bob cannot drift.
 */
#include "scenery/FloatingEffect.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace ew::game {

void FloatingEffect::declare(TypeBuilder<FloatingEffect>& t) {
    t.field("startY", &FloatingEffect::startY).field("duration", &FloatingEffect::duration);
}

float FloatingEffect::bobHeight(float startY, float duration, double t) {
    return startY + float(std::cos(2.0 * double(duration) * t) / 0.6);
}

// This overwrites a `startY` given as a field.
void FloatingEffect::onStart() { startY = object().position().y; }

void FloatingEffect::update() {
    Vec3 at = object().position();
    // A change of height made elsewhere is lost here.
    at.y = bobHeight(startY, duration, engine().time().gameTime);
    object().setPosition(at);
}

}  // namespace ew::game
