#include "hero/Jump.h"

#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "state/HeroVariables.h"

namespace ew::game {

void Jump::declare(TypeBuilder<Jump>& t) {
    t.field("variables", &Jump::variables)
        .field("jumpSpeed", &Jump::jumpSpeed)
        .field("jumpDelay", &Jump::jumpDelay)
        .field("jumpCount", &Jump::jumpCount)
        .field("lastJumpTime", &Jump::lastJumpTime)
        .field("jumpsRemaining", &Jump::jumpsRemaining)
        .field("body2d", &Jump::body2d)
        .field("touchBtn", &Jump::touchBtn)
        .field("dashed", &Jump::dashed)
        .field("onhold", &Jump::onhold)
        .field("changes", &Jump::changes);
    t.op("touchJump", &Jump::touchJump)
        .op("touchJumpPressed", &Jump::touchJumpPressed)
        .op("TouchJumpReleased", &Jump::TouchJumpReleased);
}

HeroVariables* Jump::gameState() const { return heroVariables(variables); }

Rigidbody2D* Jump::body() const { return body2d ? body2d->get<Rigidbody2D>() : nullptr; }

void Jump::onCreate() {
    if (!variables) {
        variables = find("HeroVariables");
        // A room entered with the ring already found starts with two jumps.
        if (HeroVariables* hv = gameState(); hv && hv->doubleJumpActive) jumpCount = 2;
    }
    if (!body2d) body2d = &object();
}

bool Jump::withinGrace(double since) const {
    return engine().time().gameTime - since <= kGrace + 1e-6;  // a whole number of frames may add up to a hair over
}

void Jump::update() {
    if (!gameState()) variables = find("HeroVariables");
    const PlayerMovement* pm = object().get<PlayerMovement>();
    const bool standing = pm && pm->standing;
    if (standing && !leftByJump_) lastStood_ = engine().time().gameTime;
    if (!standing) leftByJump_ = false;

    if (engine().input().buttonDown("Jump") || touchBtn) press();
    else if (standing && withinGrace(unusedAirPress_)) {
        attempt();  // the press just before landing
    }
    // The ring found during play gives the second jump from the next frame on.
    if (!changes) {
        if (HeroVariables* hv = gameState(); hv && hv->doubleJumpActive && jumpCount != 2) {
            jumpCount = 2;
            changes = true;
        }
    }
}

void Jump::touchJump() { press(); }

void Jump::press() {
    const PlayerMovement* pm = object().get<PlayerMovement>();
    if (!attempt() && pm && !pm->standing) unusedAirPress_ = engine().time().gameTime;
}

void Jump::jump() {
    if (Rigidbody2D* rb = body()) rb->setVelocity({rb->velocity().x, jumpSpeed});
    lastJumpTime = float(engine().time().gameTime);
    if (HeroVariables* hv = gameState()) hv->soundJump();
    // Whatever jump it was, the grace of both kinds is used up.
    lastStood_ = unusedAirPress_ = -1e9;
    leftByJump_ = true;
}

bool Jump::attempt() {
    PlayerMovement* pm = object().get<PlayerMovement>();
    if (pm && pm->onhold) return false;

    // From the ground, or just off it: jump and refill the air jumps.
    if (pm && (pm->standing || (!pm->crunching && withinGrace(lastStood_)))) {
        dashed = false;
        jump();
        jumpsRemaining = jumpCount - 1;
        return true;
    }

    // Off a ledge: let go and jump, then carry on as an air press.
    bool acted = false;
    if (pm && pm->crunching) {
        dashed = false;
        pm->crunchDelay();
        if (Rigidbody2D* rb = body()) rb->setType(BodyType::Dynamic);
        jump();
        acted = true;
    }

    // No air jump left: the first such press dashes.
    if (jumpsRemaining <= 0) {
        if (jumpsRemaining == 0 && !dashed) {
            dashed = true;
            if (pm) {
                const float before = pm->dashTime;
                pm->touchDash();
                acted = acted || pm->dashTime != before;
            }
        }
        return acted;
    }

    if (engine().time().gameTime - lastJumpTime > jumpDelay) {
        jump();
        jumpsRemaining -= 1;
        return true;
    }
    return acted;
}

}  // namespace ew::game
