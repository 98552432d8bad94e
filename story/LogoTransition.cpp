/*
 * Sets the logo Animator's AnimState to 1 on a repeating timer and back to 0 when backToIdle is
 * called.
 */
#include "story/LogoTransition.h"

#include "platform/core/game_object.h"
#include "platform/render/animator.h"

namespace ew::game {

void LogoTransition::declare(TypeBuilder<LogoTransition>& t) {
    t.field("animator", &LogoTransition::animator);
    t.op("changeAnimationState", &LogoTransition::changeAnimationState).op("backToIdle", &LogoTransition::backToIdle);
}

void LogoTransition::onStart() {
    if (!animator) animator = ObjectRef(&object());
    repeatEvery(2.0, 10.0, [this] { changeAnimationState(); });
}

void LogoTransition::setState(int v) {
    // The number stays until it is set again, so backToIdle has to come between two repeats for
    // the next 1 to be a change.
    if (Animator* a = animator ? animator->get<Animator>() : nullptr) a->setInt("AnimState", v);
}

void LogoTransition::changeAnimationState() { setState(1); }
void LogoTransition::backToIdle() { setState(0); }

}  // namespace ew::game
