#pragma once
// Where the hero form uses something by hand: while it stands in this
// object's trigger area, a press of the named button `input` ("Fire1": key E,
// the pad's B, and the touch use button that holds it) calls `onUse`. Rooms
// bind it to a bonfire's activateBonefire or a lift's activateElevator, so
// every device lights a fire and starts a lift the same way. The cat cannot.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "platform/render/fields.h"

namespace ew::game {

class UseArea : public Behaviour {
public:
    static void declare(TypeBuilder<UseArea>& t);

    std::string input = "Fire1";
    OpBindings onUse;
    bool near = false;  // the hero form stands in the area

    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;
    void update() override;
};

}  // namespace ew::game
