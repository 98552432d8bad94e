/*
 * Moves a beam carrier between two turning points and fires its beam on request. update travels
 * and turns on its own, whatever the beam is doing; activateBeam starts the timed sequence that
 * lights the beam, darkens it and hides the carrier.
 */
#include "enemies/ElectricLaserBehavior.h"

#include "enemies/effectSound.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"

namespace ew::game {

void ElectricLaserBehavior::declare(TypeBuilder<ElectricLaserBehavior>& t) {
    using E = ElectricLaserBehavior;
    t.field("variables", &E::variables)
        .field("fx", &E::fx)
        .field("beam", &E::beam)
        .field("negBreak", &E::negBreak)
        .field("posBreak", &E::posBreak)
        .field("target", &E::target)
        .field("speed", &E::speed)
        .field("audio", &E::audio)
        .field("sound", &E::sound);
    t.op("activateBeam", &E::activateBeam);
}

void ElectricLaserBehavior::onStart() {
    if (!variables) {
        variables = find("HeroVariables");
        // Read only when variables had to be searched for; with a reference already set, fx keeps
        // the value it has.
        if (HeroVariables* hv = heroVariables(variables)) fx = hv->fxActive;
    }
}

void ElectricLaserBehavior::update() {
    const float x = object().position().x;
    // Turning comes before the move, so the child marker has already swung to the other side when
    // its position is read below. Between the two points the facing holds.
    if (posBreak && x > posBreak->position().x) object().localScale = {-1, 1, 1};
    else if (negBreak && x < negBreak->position().x) object().localScale = {1, 1, 1};
    // At a speed of 20 and a frame of 0.02 s the step is 0.4 units.
    if (target && object().position().x != target->position().x)
        object().setPosition(moveTowards(object().position().xy(), target->position().xy(), speed * deltaTime()));
}

void ElectricLaserBehavior::activateBeam() { startSequence(fire()); }

Sequence ElectricLaserBehavior::fire() {
    co_await wait(kWarning);
    if (beam) beam->setActive(true);
    if (fx) playClip(audio.get(), sound);
    co_await wait(kBurn);
    // Switched off separately from the carrier; otherwise the beam would be lit as soon as the
    // carrier is shown again, with no warning.
    if (beam) beam->setActive(false);
    object().setActive(false);
}

}  // namespace ew::game
