/*
 * Runs a repeating burst as a chain of sequences, each starting the next. delay leads once to
 * arming, which starts link and burstEnd side by side; link restarts itself for each shot, and
 * burstEnd restarts arming. The two share ammount, which link counts down and burstEnd refills,
 * while derived classes supply the timing and the shot.
 */
#include "enemies/burstEmitter.h"

#include "enemies/ObjectPool.h"
#include "enemies/effectSound.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"

namespace ew::game {

void burstEmitter::declare(TypeBuilder<burstEmitter>& t) {
    using B = burstEmitter;
    t.field("variables", &B::variables)
        .field("pool", &B::pool)
        .field("target", &B::target)
        .field("ammount", &B::ammount)
        .field("default_ammount", &B::default_ammount)
        .field("effect", &B::effect)
        .field("audio", &B::audio)
        .field("sound", &B::sound)
        .field("start_time", &B::start_time)
        .field("fx", &B::fx);
    t.op("playSound", &B::playSound);
}

void burstEmitter::findShared() {
    // fx is read at the moment the game state is found and is not refreshed while the reference
    // holds.
    if (!variables) {
        variables = find("HeroVariables");
        if (HeroVariables* hv = heroVariables(variables)) fx = hv->fxActive;
    }
    if (!pool) pool = find("ObjectPool");
}

void burstEmitter::onStart() {
    findShared();
    ammount = default_ammount;
    const Rhythm r = rhythm();
    start_time = engine().random().range(r.firstMin, r.firstMax);
    startSequence(delay());
}

void burstEmitter::update() { findShared(); }

Sequence burstEmitter::delay() {
    co_await wait(start_time);
    startSequence(arming());
}

Sequence burstEmitter::arming() {
    co_await wait(rhythm().arming);
    burstStarts();
    startSequence(link());
    startSequence(burstEnd());
}

// The first shot comes one interval after burstStarts. With interval 0.4 and ammount 3, shots fall
// at 0.4, 0.8 and 1.2 s, and the link at 1.6 s finds 0 and ends the chain.
Sequence burstEmitter::link() {
    co_await wait(rhythm().interval);
    ObjectPool* p = livePool(pool);
    if (!p || ammount < 1) co_return;
    ammount -= 1;
    fire(*p);
    startSequence(link());
    if (fx) playSound();
}

Sequence burstEmitter::burstEnd() {
    co_await wait(kBurst);
    burstEnds();
    ammount = default_ammount;
    startSequence(arming());
}

void burstEmitter::playSound() { playClip(audio.get(), sound); }

}  // namespace ew::game
