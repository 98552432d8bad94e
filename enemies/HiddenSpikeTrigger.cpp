/*
 * Turns a player form entering or leaving into a call of set(), which writes the spike's `reveal`;
 * the spike does the moving in its own update().
 */
#include "enemies/HiddenSpikeTrigger.h"

#include "enemies/HiddenSpikeBehavior.h"
#include "platform/core/game_object.h"

namespace ew::game {

void HiddenSpikeTrigger::declare(TypeBuilder<HiddenSpikeTrigger>& t) {
    t.field("spike", &HiddenSpikeTrigger::spike).field("shine", &HiddenSpikeTrigger::shine);
}

// Either reference may be empty; the other half still works.
void HiddenSpikeTrigger::set(bool raised) {
    if (auto* s = spike ? spike->get<HiddenSpikeBehavior>() : nullptr) s->reveal = raised;
    if (shine) shine->setActive(!raised);
}

void HiddenSpikeTrigger::onTriggerEnter(GameObject& other) {
    if (other.tag == "Player") set(true);
}

void HiddenSpikeTrigger::onTriggerExit(GameObject& other) {
    if (other.tag == "Player") set(false);
}

}  // namespace ew::game
