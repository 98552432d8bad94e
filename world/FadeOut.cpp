/*
 * Waits for the fade panel frame by frame, then starts its reveal.
 */
#include "world/FadeOut.h"

#include "platform/core/game_object.h"
#include "world/Fading.h"

namespace ew::game {

void FadeOut::declare(TypeBuilder<FadeOut>& t) {
    t.field("fadeCanvas", &FadeOut::fadeCanvas).field("call", &FadeOut::call);
}

void FadeOut::onStart() {
    if (GameObject* f = find("FadeCanvas")) fadeCanvas = f;
}

void FadeOut::update() {
    if (!fadeCanvas) {
        // A panel found here gets its reveal on the next update.
        fadeCanvas = find("FadeCanvas");
        return;
    }
    if (call) return;
    // Set even if the panel has no Fading: there is no second try.
    call = true;
    if (Fading* fading = fadeCanvas->get<Fading>()) fading->startSequence(fading->DoFadeOut());
}

}  // namespace ew::game
