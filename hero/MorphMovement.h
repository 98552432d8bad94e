#pragma once
// The cat on its paws: running and turning from the "Horizontal" axis or the
// touch joystick, the foot and eye-line casts, and the cast from the cat's
// middle up to where the hero's head would be, which tells whether there is
// room to turn back into the hero (`cantMorph`).
//
// Like the hero, the cat owns its horizontal velocity and leaves the vertical
// one to gravity and MorphJump. A held cat (walking into a room exit) stays
// where it is but still turns.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew {
class Rigidbody2D;
class Animator;
}  // namespace ew

namespace ew::game {

class MorphMovement : public Behaviour {
public:
    static void declare(TypeBuilder<MorphMovement>& t);

    // Cat poses, the values of AnimState on the cat.
    enum Pose { Still = 0, Run = 1, InAir = 2 };

    float horizontal = 0;       // this frame's horizontal input, -1 .. 1
    bool readyToClear = false;  // a physics tick ran: clear `horizontal` before reading input again
    float speed = 50.0f;        // running speed, units per second
    bool standing = false;
    bool eyeBlocking = false;
    // Ends of the sensor segments: child markers that mirror with the cat.
    ObjectRef leftFootStart, leftFootEnd, rightFootStart, rightFootEnd;
    ObjectRef eyelineStart, eyelineEnd;
    ObjectRef idlePos, topEdge;  // from the cat's middle up to the top of a standing hero
    ObjectRef body2d;            // the object with the cat's Rigidbody2D (empty: own)
    ObjectRef animator;          // the object with the cat's Animator (empty: own)
    ObjectRef joystick;          // the touch joystick (a UIJoystick)
    bool onhold = false;         // held by a room exit: no running
    bool cantMorph = false;      // something above: the hero would not fit

    void onCreate() override;
    void update() override;
    void fixedUpdate() override { readyToClear = true; }

    Rigidbody2D* body() const;
    void setAnimState(int value) const;

private:
    bool cast(const ObjectRef& from, const ObjectRef& to) const;
    void catPose();
};

}  // namespace ew::game
