/*
 * Switches a beam on and off on a timer. onStart starts the cycle coroutine, which never returns
 * and does all the timing; update only retries the HeroVariables lookup while the reference is
 * empty.
 */
#include "enemies/laserBeamBehavior.h"

#include "enemies/effectSound.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"

namespace ew::game {

void laserBeamBehavior::declare(TypeBuilder<laserBeamBehavior>& t) {
    using L = laserBeamBehavior;
    t.field("variables", &L::variables)
        .field("fx", &L::fx)
        .field("beam", &L::beam)
        .field("effectFirst", &L::effectFirst)
        .field("effectSecond", &L::effectSecond)
        .field("speed", &L::speed)
        .field("audio", &L::audio)
        .field("sound", &L::sound);
    t.op("soundBeam", &L::soundBeam);
}

void laserBeamBehavior::onStart() {
    if (!variables) variables = find("HeroVariables");
    if (HeroVariables* hv = heroVariables(variables)) fx = hv->fxActive;
    startSequence(cycle());
}

void laserBeamBehavior::update() {
    if (!variables) variables = find("HeroVariables");
}

Sequence laserBeamBehavior::cycle() {
    // The random wait is taken once, so it shifts the whole rhythm: after a wait of 2 s the beam
    // burns until 5 s, is dark until 8 s, then burns again.
    co_await wait(engine().random().range(2, 3));
    for (;;) {
        for (ObjectRef* o : {&beam, &effectFirst, &effectSecond})
            if (*o) (*o)->setActive(true);
        soundBeam();
        co_await wait(kOn);
        if (beam) beam->setActive(false);
        co_await wait(kOff);
    }
}

void laserBeamBehavior::soundBeam() { playEffect(heroVariables(variables), fx, audio.get(), sound); }

}  // namespace ew::game
