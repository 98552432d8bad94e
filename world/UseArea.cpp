/*
 * Lets the hero trigger bound operations with a button: the enter and exit events keep `near` up
 * to date, and update acts on a press only while it is set.
 */
#include "world/UseArea.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"

namespace ew::game {

void UseArea::declare(TypeBuilder<UseArea>& t) {
    t.field("input", &UseArea::input).field("onUse", &UseArea::onUse).field("near", &UseArea::near);
}

void UseArea::onTriggerEnter(GameObject& other) {
    if (other.tag == "Player" && other.name == "Hero") near = true;
}

// Same test as on entering, so the cat leaving the area does not clear the hero's flag.
void UseArea::onTriggerExit(GameObject& other) {
    if (other.tag == "Player" && other.name == "Hero") near = false;
}

void UseArea::update() {
    if (!near || !engine().input().buttonDown(input)) return;
    // The call returns the operations it could not find, and each is logged.
    for (const std::string& m : onUse.call(object()))
        engine().log().error("UseArea \"" + object().path() + "\" onUse: no operation " + m);
}

}  // namespace ew::game
