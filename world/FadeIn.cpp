/*
 * Finds the fade panel by name, falling back on the reference already in the field, and runs
 * DoFadeOut as a sequence of the panel's own Fading.
 */
#include "world/FadeIn.h"

#include "platform/core/game_object.h"
#include "world/Fading.h"

namespace ew::game {

void FadeIn::declare(TypeBuilder<FadeIn>& t) { t.field("fadeCanvas", &FadeIn::fadeCanvas); }

void FadeIn::onStart() {
    if (GameObject* f = find("FadeCanvas")) fadeCanvas = f;
    if (Fading* fading = fadeCanvas ? fadeCanvas->get<Fading>() : nullptr)
        fading->startSequence(fading->DoFadeOut());
}

}  // namespace ew::game
