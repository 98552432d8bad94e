#pragma once
// A wall that a bonfire removes: when the room starts and the bonfire flag
// of the wall's `name` ("door_trig_1" to "door_trig_5") is set in the game
// state, the wall (`gate`) is hidden. A wall given its game state in the room
// data keeps standing.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class HeroVariables;

class WallBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<WallBehavior>& t);

    ObjectRef variables;
    ObjectRef gate;  // the wall itself
    std::string name;

    void checkPresence();
    void onStart() override;
};

// The game state flag of bonfire "door_trig_1" to "door_trig_5", or nullptr for any other name.
bool* bonfireFlag(HeroVariables& hv, const std::string& name);

}  // namespace ew::game
