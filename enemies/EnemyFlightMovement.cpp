/*
 * Moves a flyer by letting it chase a marker that it carries. update keeps a fixed order: bobbing
 * sets the height, the marker is checked against the limits, and the step then uses the marker's
 * position after both.
 */
#include "enemies/EnemyFlightMovement.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace ew::game {

void EnemyFlightMovement::declare(TypeBuilder<EnemyFlightMovement>& t) {
    using M = EnemyFlightMovement;
    t.field("eyelinePos", &M::eyelinePos)
        .field("maxX", &M::maxX)
        .field("minX", &M::minX)
        .field("speed", &M::speed)
        .field("startY", &M::startY)
        .field("duration", &M::duration)
        .field("floating", &M::floating);
}

void EnemyFlightMovement::onStart() {
    startY = object().position().y;
}

void EnemyFlightMovement::update() {
    if (floating) {
        float t = float(engine().time().gameTime);
        // Dividing by 0.08 multiplies by 12.5. At a duration of 1.6 the angle grows by 3.2 radians
        // per second, so one full bob takes about 1.96 s; a larger duration bobs faster.
        object().setPosition(Vec3{object().position().x, startY + std::cos(t * duration * 2) / 0.08f, 0});
    }
    if (!eyelinePos) return;
    float eye = eyelinePos->position().x;
    // This toggles the facing instead of choosing a side, so it relies on the turned marker
    // landing back inside the limit; still outside, it would turn again next frame.
    if ((maxX && eye > maxX->position().x) || (minX && eye < minX->position().x))
        object().localScale = object().localScale.x == 1 ? Vec3{-1, 1, 1} : Vec3{1, 1, 1};
    Vec3 here = object().position();
    Vec3 there = eyelinePos->position();
    if (here != there) object().setPosition(moveTowards(here, there, speed * deltaTime()));
}

}  // namespace ew::game
