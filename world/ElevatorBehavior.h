#pragma once
// The riding area on a lift platform: the hero form stepping on becomes a
// child of the platform and rises with it; what rides the platform is let
// go when it leaves the area.
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew::game {

class ElevatorBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<ElevatorBehavior>& t);

    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;
};

}  // namespace ew::game
