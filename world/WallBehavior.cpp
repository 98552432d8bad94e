/*
 * Maps a wall's name to one bool of the game state and hides the gate if that bool is set. onStart
 * reads it once, so a flag set later changes nothing until checkPresence runs again.
 */
#include "world/WallBehavior.h"

#include "platform/core/game_object.h"
#include "state/HeroVariables.h"

namespace ew::game {

bool* bonfireFlag(HeroVariables& hv, const std::string& name) {
    if (name == "door_trig_1") return &hv.door_trig_1;
    if (name == "door_trig_2") return &hv.door_trig_2;
    if (name == "door_trig_3") return &hv.door_trig_3;
    if (name == "door_trig_4") return &hv.door_trig_4;
    if (name == "door_trig_5") return &hv.door_trig_5;
    return nullptr;
}

void WallBehavior::declare(TypeBuilder<WallBehavior>& t) {
    t.field("variables", &WallBehavior::variables)
        .field("gate", &WallBehavior::gate)
        .field("name", &WallBehavior::name)
        .op("checkPresence", &WallBehavior::checkPresence);
}

void WallBehavior::onStart() {
    if (variables) return;
    variables = find("HeroVariables");
    checkPresence();
}

void WallBehavior::checkPresence() {
    HeroVariables* hv = heroVariables(variables);
    // A missing game state and an unlisted name both give a null pointer, which leaves the gate as
    // it is.
    bool* lit = hv ? bonfireFlag(*hv, name) : nullptr;
    if (lit && *lit && gate) gate->setActive(false);
}

}  // namespace ew::game
