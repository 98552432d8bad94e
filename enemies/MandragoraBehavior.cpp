/*
 * Runs an endless volley cycle built from two sequences: onStart() draws a delay, delay() waits it
 * out and starts volleys(), which loops for good. Meanwhile update() keeps looking for the game
 * state and the pool until both are found.
 */
#include "enemies/MandragoraBehavior.h"

#include "enemies/ObjectPool.h"
#include "enemies/effectSound.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"

namespace ew::game {

void MandragoraBehavior::declare(TypeBuilder<MandragoraBehavior>& t) {
    using M = MandragoraBehavior;
    t.field("variables", &M::variables)
        .field("pool", &M::pool)
        .field("target", &M::target)
        .field("effect", &M::effect)
        .field("audio", &M::audio)
        .field("sound", &M::sound)
        .field("start_time", &M::start_time)
        .field("fx", &M::fx);
    t.op("playSound", &M::playSound);
}

void MandragoraBehavior::findShared() {
    if (!variables) {
        variables = find("HeroVariables");
        // Read only at the moment the search finds the state, so a later change of fxActive does
        // not reach this object.
        if (HeroVariables* hv = heroVariables(variables)) fx = hv->fxActive;
    }
    if (!pool) pool = find("ObjectPool");
}

void MandragoraBehavior::onStart() {
    findShared();
    start_time = engine().random().range(1, 3);
    startSequence(delay());
}

void MandragoraBehavior::update() { findShared(); }

Sequence MandragoraBehavior::delay() {
    co_await wait(start_time);
    startSequence(volleys());
}

Sequence MandragoraBehavior::volleys() {
    for (;;) {
        // The wait comes first: with a start_time of 2 the volleys fall at about 10, 18 and 26
        // seconds.
        co_await wait(kPeriod);
        if (effect) effect->setActive(true);
        if (ObjectPool* p = livePool(pool)) p->createSphereProjectile(target.get());
        if (fx) playSound();
    }
}

void MandragoraBehavior::playSound() { playClip(audio.get(), sound); }

}  // namespace ew::game
