#include "hero/EffectBehavior.h"

#include "platform/core/game_object.h"

namespace ew::game {

void EffectBehavior::declare(TypeBuilder<EffectBehavior>& t) {
    t.field("dash", &EffectBehavior::dash);
    t.op("dashEffect", &EffectBehavior::dashEffect);
}

void EffectBehavior::onStart() {
    // The puff travels in the hero's prefab but must stay where the dash
    // began: once in the room it no longer follows the hero.
    if (GameObject* d = dash.get(); d && d->parent() == &object()) d->setParent(nullptr, true);
}

void EffectBehavior::dashEffect() {
    GameObject* d = dash.get();
    if (!d) return;
    d->setPosition(object().position());
    d->localScale = {object().localScale.x, 1, 1};
    // Shown afresh, so its animation starts over even if the last puff was still up.
    if (d->activeSelf()) d->setActive(false);
    d->setActive(true);
}

}  // namespace ew::game
