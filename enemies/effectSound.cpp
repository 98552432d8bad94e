/*
 * Plays a clip by replacing the one on an AudioSource; playEffect first refreshes the caller's own
 * fx flag, so the last known setting still decides when hv is null.
 */
#include "enemies/effectSound.h"

#include "platform/core/game_object.h"
#include "platform/render/audio_source.h"
#include "state/HeroVariables.h"

namespace ew::game {

void playClip(GameObject* audio, const ClipRef& clip) {
    if (!audio) return;
    if (auto* src = audio->get<AudioSource>()) {
        src->clip = clip;
        src->play();
    }
}

void playEffect(HeroVariables* hv, bool& fx, GameObject* audio, const ClipRef& clip) {
    if (hv) fx = hv->fxActive;
    if (fx) playClip(audio, clip);
}

}  // namespace ew::game
