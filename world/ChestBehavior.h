#pragma once
// The interaction area in front of the chest. While the hero form (not the
// cat) stands in it, key E or the button "Fire1" opens the room's chest: the
// area looks up the object "Chest" at each press and calls the opening that
// matches the chest's item name. On touch devices the on-screen "open" button
// shows while the hero stands there.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class ChestBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<ChestBehavior>& t);

    ObjectRef button;        // the on-screen "open" button (room data)
    ObjectRef variables;     // the game state "HeroVariables"
    bool mobile = false;     // touch controls in use, copied on start
    bool nearChest = false;  // the hero form stands in the area

    void onStart() override;
    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;
    void update() override;
    void fixedUpdate() override;

private:
    // A press seen in a frame tick, kept for the next physics tick: some
    // frames run no physics tick, and a press must not be lost in them.
    bool interactDown() const;
    bool pressed_ = false;
    bool handled_ = false;  // this frame's press was taken by a physics tick
};

}  // namespace ew::game
