#include "world/ElevatorBehavior.h"

#include "platform/core/game_object.h"

namespace ew::game {

void ElevatorBehavior::declare(TypeBuilder<ElevatorBehavior>&) {}

namespace {

// The riding area sits on the platform: the platform is its parent.
GameObject& platformOf(GameObject& area) { return area.parent() ? *area.parent() : area; }

}  // namespace

void ElevatorBehavior::onTriggerEnter(GameObject& other) {
    if (other.tag != "Player" || other.name != "Hero") return;
    other.setParent(&platformOf(object()));
}

void ElevatorBehavior::onTriggerExit(GameObject& other) {
    // Only what rides the platform is let go: a part of some other object
    // passing through the area (the hero's own feet or hands, an enemy's
    // blade) keeps its parent.
    if (other.parent() == &platformOf(object())) other.setParent(nullptr);
}

}  // namespace ew::game
