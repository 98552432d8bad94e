/*
 * Adds extra gravity to the body's vertical velocity each update, on a fall or on a rise without
 * the Jump button. At the top of the arc or in a held rise the velocity is not written at all.
 */
#include "hero/BetterJump.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace ew::game {

void BetterJump::declare(TypeBuilder<BetterJump>& t) {
    t.field("fallMultiplier", &BetterJump::fallMultiplier)
        .field("lowJumpMultiplier", &BetterJump::lowJumpMultiplier)
        .field("body2d", &BetterJump::body2d);
}

void BetterJump::onCreate() {
    if (!body2d) body2d = &object();
}

void BetterJump::update() {
    Rigidbody2D* rb = body2d ? body2d->get<Rigidbody2D>() : nullptr;
    if (!rb) return;
    Vec2 v = rb->velocity();
    float g = engine().physics().gravity().y;
    float t = deltaTime();
    if (v.y < 0) {
        // A multiplier of 1 adds nothing; with 2.8, g = -10 and t = 0.1, this adds -1.8.
        v.y += g * (fallMultiplier - 1) * t;
    } else if (v.y > 0 && !engine().input().button("Jump")) {
        v.y += g * (lowJumpMultiplier - 1) * t;
    } else {
        return;
    }
    rb->setVelocity(v);
}

}  // namespace ew::game
