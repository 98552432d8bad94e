#pragma once
// Starting jumps: from the ground, a second one in the air with the ring, off
// a ledge, and the air dash when no jump is left. A jump sets the vertical
// velocity; gravity and BetterJump bring the hero down again.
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

    void onCreate() override;
    void update() override;

private:
    HeroVariables* gameState() const;
    Rigidbody2D* body() const;
    void attempt();
    void jump();
};

}  // namespace ew::game
