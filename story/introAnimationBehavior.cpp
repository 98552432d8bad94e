/*
 * Hides three dialog objects at the start, shows them together from a timed sequence, and hides
 * them again on request, all through showAll.
 */
#include "story/introAnimationBehavior.h"

#include "platform/core/game_object.h"

namespace ew::game {

void introAnimationBehavior::declare(TypeBuilder<introAnimationBehavior>& t) {
    using B = introAnimationBehavior;
    t.field("txtBox", &B::txtBox).field("invButton", &B::invButton).field("dialogBox", &B::dialogBox);
    t.op("hideDialog", &B::hideDialog);
}

void introAnimationBehavior::showAll(bool on) {
    // Loops over pointers to the fields themselves; an empty reference is skipped and the others
    // still switch.
    for (const ObjectRef* o : {&txtBox, &invButton, &dialogBox})
        if (*o) (*o)->setActive(on);
}

void introAnimationBehavior::onStart() {
    showAll(false);
    startSequence(showLater());
}

Sequence introAnimationBehavior::showLater() {
    co_await wait(3.0);
    showAll(true);
}

void introAnimationBehavior::hideDialog() { showAll(false); }

}  // namespace ew::game
