/*
 * Decides each frame whether the object's looped clip sounds and how loud. Effects switched off,
 * or no HeroVariables, stop it; otherwise the volume is set before play() so that it starts at the
 * right loudness.
 */
#include "scenery/AmbientLoop.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/audio_source.h"
#include "platform/render/camera.h"
#include "state/HeroVariables.h"

namespace ew::game {

void AmbientLoop::declare(TypeBuilder<AmbientLoop>& t) {
    using A = AmbientLoop;
    t.field("variables", &A::variables).field("volume", &A::volume).field("near", &A::near).field("far", &A::far);
}

float AmbientLoop::volumeAt(float distance) const {
    if (distance <= near) return volume;
    // The second test also keeps the division below from a zero span.
    if (distance >= far || far <= near) return 0;
    // Eases in and out: with 96 and 360, distance 228 gives t = 0.5 and half of `volume`.
    const float t = (distance - near) / (far - near);
    return volume * (1 - t * t * (3 - 2 * t));
}

void AmbientLoop::update() {
    AudioSource* src = object().get<AudioSource>();
    if (!src) return;
    if (!variables) variables = find("HeroVariables");
    const HeroVariables* hv = heroVariables(variables);
    if (!hv || !hv->fxActive) {
        if (src->isPlaying()) src->stop();
        return;
    }
    // Without a main camera the distance stays 0 and the sound plays at full `volume`.
    float distance = 0;
    if (Camera* cam = mainCamera(engine())) {
        distance = (object().position().xy() - cam->object().position().xy()).length();
    }
    src->volume = volumeAt(distance);
    src->loop = true;
    if (!src->isPlaying()) src->play();
}

}  // namespace ew::game
