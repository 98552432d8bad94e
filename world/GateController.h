#pragma once
// The gate-opening room a bonfire warps to: 2 s after the room starts the
// lock picture goes, the effect shows, both gate halves start sliding to their
// targets (their ObjectMoverBehavior) with the unlock sound, they strike home
// in their stops with the slam (both with effects on), and 2 s later the
// room stores its number as "roomId" and fades back to `prev_lvl`, which loads
// 1 s after that. An empty `prev_lvl` leaves the game in this room.
#include <string>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class GateController : public Behaviour {
public:
    static void declare(TypeBuilder<GateController>& t);

    ObjectRef variables;  // the game state; looked up on start when not set
    ObjectRef fading;     // carries the room's LocalFadeEffect
    ObjectRef gateLocked;
    ObjectRef gatePart_one, gatePart_two;
    ObjectRef effect;
    std::string prev_lvl;
    ClipRef unlock;
    ClipRef slam;  // the halves striking their stops
    ObjectRef audio;

    void soundUnlock();
    void soundSlam();
    Sequence trigTheDoor();
    Sequence backToPreviousScene();
    Sequence slamWhenOpen();

    void onStart() override;
};

}  // namespace ew::game
