#include "world/ElevatorBehavior.h"

#include "platform/core/game_object.h"

namespace ew::game {

void ElevatorBehavior::declare(TypeBuilder<ElevatorBehavior>&) {}

void ElevatorBehavior::onTriggerEnter(GameObject& other) {
    if (other.tag != "Player" || other.name != "Hero") return;
    // The riding area sits on the platform: the platform is its parent.
    other.setParent(object().parent() ? object().parent() : &object());
}

void ElevatorBehavior::onTriggerExit(GameObject& other) {
    if (other.parent()) other.setParent(nullptr);
}

}  // namespace ew::game
