/*
 * Writes `level` into the Fading component of the canvas whenever the two differ, so another value
 * set there is overwritten at the next tick.
 */
#include "world/proceedToLvl.h"

#include "platform/core/game_object.h"
#include "world/Fading.h"

namespace ew::game {

void proceedToLvl::declare(TypeBuilder<proceedToLvl>& t) {
    t.field("fadeCanvas", &proceedToLvl::fadeCanvas).field("level", &proceedToLvl::level);
}

void proceedToLvl::onStart() {
    // A canvas found by name replaces the one already set.
    if (GameObject* f = find("FadeCanvas")) fadeCanvas = f;
}

void proceedToLvl::update() {
    if (!fadeCanvas) {
        fadeCanvas = find("FadeCanvas");
        return;
    }
    Fading* fading = fadeCanvas->get<Fading>();
    if (fading && fading->nextLevelName != level) fading->nextLevelName = level;
}

}  // namespace ew::game
