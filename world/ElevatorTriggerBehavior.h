#pragma once
// The control area of a lift. Standing in it, the hero form starts the lift
// (`activateElevator`, bound by the room data: key E, the pad's B, or on touch
// devices the use button `button` shown while the hero stands there). The
// platform (`elevator`, a DirectionalMovementBreaker held by `stopMovement`)
// sets off towards its target with the hero held on it, "roomId" becomes this
// room's number plus 19 (lifts lead up) and the screen fades to `lvl_name`,
// which loads 1 s later while the lift still rises. The chain's sound (a
// loop, with effects on) runs from the start until the platform stands at
// its target. Starting a moving lift again only holds the hero.
//
// A lift to a room the game does not have yet stays where it stands: it is
// not offered and does not start, so no one rides into a dark screen.
#include <string>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class ElevatorTriggerBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<ElevatorTriggerBehavior>& t);

    ObjectRef elevator;
    ObjectRef button;
    ObjectRef hero;
    ObjectRef levelChanger;  // carries the room's LocalFadeEffect
    std::string lvl_name;
    ObjectRef variables;
    bool fx = false;
    bool mobile = false;
    bool nearElevator = false;
    ObjectRef audio;  // plays `sound` while the lift moves, with effects on
    ClipRef sound;

    // True when `lvl_name` names no room of the game.
    bool shut() const;
    void activateElevator();
    void warpToNextLevel();

    void onStart() override;
    void update() override;
    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;
};

}  // namespace ew::game
