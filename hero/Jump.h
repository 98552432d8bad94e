#pragma once
// Starting jumps: from the ground, a second one in the air with the ring, off
// a ledge, and the air dash when no jump is left. A jump sets the vertical
// velocity; gravity and BetterJump bring the hero down again.
//
// Grace, the game's own addition to those rules, as players of platformers
// expect: a jump pressed up to 0.1 s after walking off a ledge is still a jump
// from the ground, and a press in the air that did nothing, up to 0.1 s
// before landing, jumps on landing.
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew { class Rigidbody2D; }

namespace ew::game {

class HeroVariables;

class Jump : public Behaviour {
public:
    static void declare(TypeBuilder<Jump>& t);

    ObjectRef variables;       // the game state "HeroVariables"
    float jumpSpeed = 210.0f;  // vertical velocity of a jump, units per second
    float jumpDelay = 0.1f;    // seconds after a jump before an air jump
    int32_t jumpCount = 1;     // jumps from the ground: 2 with the ring
    float lastJumpTime = 0;    // game time of the last jump
    int32_t jumpsRemaining = 1;
    ObjectRef body2d;          // the object with the hero's Rigidbody2D (empty: own)
    bool touchBtn = false;     // the touch jump button is held
    bool dashed = false;       // the air dash was used since the last ground or ledge jump
    bool onhold = false;       // unused: the hold is PlayerMovement's
    bool changes = false;      // the ring's second jump has been applied

    // A click of the touch jump button.
    void touchJump();
    // Press and release of the touch jump button.
    void touchJumpPressed() { touchBtn = true; }
    void TouchJumpReleased() { touchBtn = false; }

    // How long the grace lasts either side of standing, seconds.
    static constexpr double kGrace = 0.1;

    void onCreate() override;
    void update() override;

private:
    HeroVariables* gameState() const;
    Rigidbody2D* body() const;
    // A press of the jump button; one in the air that does nothing is kept for landing.
    void press();
    // Returns whether the attempt did something (a jump or a dash).
    bool attempt();
    void jump();
    bool withinGrace(double since) const;

    double lastStood_ = -1e9;      // game time the hero last stood without having jumped off since
    bool leftByJump_ = false;      // he jumped; standing does not count until he is seen in the air
    double unusedAirPress_ = -1e9; // game time of the last press in the air that did nothing
};

}  // namespace ew::game
