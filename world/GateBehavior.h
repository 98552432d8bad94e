#pragma once
// A room exit the player walks into: the player form is held, the room fade
// panel darkens the screen and, 1 s later, the number of this room is stored
// as "roomId" and the destination loads. An empty destination leaves the
// screen dark and the player held.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew::game {

class GateBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<GateBehavior>& t);

    std::string nextLevelName;

    void onTriggerEnter(GameObject& other) override;

private:
    Sequence pass();
};

}  // namespace ew::game
