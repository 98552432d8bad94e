#pragma once
// The cat's jump: one from the ground, no second jump, no ledge hang and no
// dash. The "Jump" button jumps even a held cat; the touch button's click
// (touchJump) does not.
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew { class Rigidbody2D; }

namespace ew::game {

class MorphJump : public Behaviour {
public:
    static void declare(TypeBuilder<MorphJump>& t);

    ObjectRef variables;        // the game state "HeroVariables"
    float jumpSpeed = 210.0f;   // vertical velocity of a jump, units per second
    float jumpDelay = 0.1f;     // unused
    int32_t jumpCount = 1;
    float lastJumpTime = 0;     // game time of the last jump
    int32_t jumpsRemaining = 1;
    ObjectRef body2d;           // the object with the cat's Rigidbody2D (empty: own)
    bool touchBtn = false;      // set only by room data: jumps every frame the cat stands
    bool onhold = false;        // unused: the hold is MorphMovement's

    // A click of the touch jump button.
    void touchJump();

    void onCreate() override;
    void update() override;

private:
    bool standing() const;
    void jump();
};

}  // namespace ew::game
