#pragma once
// The hero on foot: walking and turning from the "Horizontal" axis or the
// touch joystick, the four short sensor casts (feet, eye line, head), the
// ledge hang, the air dash and the hold that dialogs, gates and bosses put on
// the hero.
//
// The horizontal velocity is set every frame; the vertical one is left to
// gravity, Jump and BetterJump. Facing is the sign of the horizontal scale.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew {
class Rigidbody2D;
class Animator;
}  // namespace ew

namespace ew::game {

class HeroVariables;

class PlayerMovement : public Behaviour {
public:
    static void declare(TypeBuilder<PlayerMovement>& t);

    // Hero poses, the values of AnimState on the hero.
    enum Pose { Idle = 0, Run = 1, InAir = 2, Hanging = 3, Dash = 4, Attack = 5, Hurt = 6 };

    ObjectRef variables;        // the game state "HeroVariables"
    float horizontal = 0;       // this frame's horizontal input, -1 .. 1
    bool readyToClear = false;  // a physics tick ran: clear `horizontal` before reading input again
    float speed = 50.0f;        // walking speed, units per second
    float dashSpeed = 0;        // units per second (room data)
    float dashTime = 0;         // seconds of dash left
    float startDashTime = 0;    // length of one dash, seconds (room data)
    bool isDashing = false;     // a dash was made since the hero last stood or hung
    bool standing = false;
    bool eyeBlocking = false;
    bool headBlocking = false;
    bool crunching = false;     // hanging on a ledge, body frozen
    bool shooting = false;      // a spell shot is in progress
    bool canCrunch = true;      // false for a moment after jumping off a ledge
    // Ends of the four sensor segments: child markers that mirror with the hero.
    ObjectRef leftFootStart, leftFootEnd, rightFootStart, rightFootEnd;
    ObjectRef eyelineStart, eyelineEnd, headStart, headEnd;
    ObjectRef body2d;    // the object with the hero's Rigidbody2D (empty: own)
    ObjectRef animator;  // the object with the hero's Animator (empty: own)
    ObjectRef joystick;  // the touch joystick (a UIJoystick); reads 0 while untouched
    bool onhold = false;     // held: no walking, turning, jumping, attacking or morphing
    bool whipActive = false; // a whip stroke is in progress
    bool canClimb = false;   // copied every frame from the game state's climbActive
    bool canDash = false;    // copied every frame from the game state's dashActive

    void HoldHero() { onhold = true; }
    void UnholdHero() { onhold = false; }
    // The air dash: only in the air, once per stay in the air, never when dead.
    void touchDash();
    // No ledge hang for half a second (after jumping off a ledge).
    void crunchDelay();

    void onCreate() override;
    void onEnable() override;
    void update() override;
    void fixedUpdate() override;

    Rigidbody2D* body() const;
    Animator* anim() const;
    void setAnimState(int value) const;

private:
    HeroVariables* gameState() const;
    void processInput();
    void castSensors();
    bool cast(const ObjectRef& from, const ObjectRef& to) const;
    void turnTo(float d);
    void movingPose();
    void stillPose();
    Sequence crunchLock();

    SequenceHandle crunchLock_;
    bool warnedJoystick_ = false;
};

}  // namespace ew::game
