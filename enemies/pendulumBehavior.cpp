/*
 * Turns the object a little on each physics tick, the amount following a four-phase cycle, and
 * plays the swing sound through a once-per-swing latch.
 */
#include "enemies/pendulumBehavior.h"

#include "enemies/effectSound.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"

namespace ew::game {

void pendulumBehavior::declare(TypeBuilder<pendulumBehavior>& t) {
    using P = pendulumBehavior;
    t.field("variables", &P::variables)
        .field("fx", &P::fx)
        .field("timer", &P::timer)
        .field("speed", &P::speed)
        .field("phase", &P::phase)
        .field("canPlay", &P::canPlay)
        .field("audio", &P::audio)
        .field("sound", &P::sound);
}

void pendulumBehavior::onStart() {
    if (!variables) variables = find("HeroVariables");
    if (HeroVariables* hv = heroVariables(variables)) fx = hv->fxActive;
}

void pendulumBehavior::swingSound() {
    if (!fx || canPlay) return;
    canPlay = true;
    playClip(audio.get(), sound);
}

void pendulumBehavior::fixedUpdate() {
    timer += fixedDeltaTime();
    if (timer > 1) {
        phase = (phase + 1) % 4;
        timer = 0;
    }
    const float t = timer, s = speed;
    float turn = 0;
    // The reset above keeps t within 0 to 1, so no quarter reverses midway. With speed 2 the turn
    // runs from 2 to 0, 0 to -2, -2 to 0 and 0 to 2.
    switch (phase) {
        case 0: turn = s * (1 - t); break;
        case 1: turn = -s * t; break;
        case 2: turn = -s * (1 - t); break;
        default: turn = s * t; break;
    }
    object().localRotation += turn;
    // Phases 0 and 2 begin at full speed, so the sound falls on their first tick; phases 1 and 3
    // rearm it.
    if (phase == 0 || phase == 2) swingSound();
    else canPlay = false;
}

}  // namespace ew::game
