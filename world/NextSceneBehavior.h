#pragma once
// Holds a room name for the intro dialog, on the object "NextScene".
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew::game {

class NextSceneBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<NextSceneBehavior>& t);
    std::string next_scene;
};

}  // namespace ew::game
