/*
 * Sets the stage once at room start, and lets the hiding of the UI be called again as an
 * operation.
 */
#include "bosses/BossSceneBehavior.h"

#include "enemies/effectSound.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"

namespace ew::game {

void BossSceneBehavior::declare(TypeBuilder<BossSceneBehavior>& t) {
    using B = BossSceneBehavior;
    t.field("variables", &B::variables).field("uiStuff", &B::uiStuff).field("audio", &B::audio).field("sound", &B::sound);
    t.op("hideUiStuff", &B::hideUiStuff);
}

void BossSceneBehavior::onStart() {
    // The sound belongs to the lookup: a `variables` already filled by the room data skips both.
    if (!variables) {
        variables = find("HeroVariables");
        if (HeroVariables* hv = heroVariables(variables); hv && hv->fxActive) playClip(audio.get(), sound);
    }
    hideUiStuff();
}

void BossSceneBehavior::hideUiStuff() {
    for (ObjectRef& o : uiStuff)
        if (o) o->setActive(false);
}

}  // namespace ew::game
