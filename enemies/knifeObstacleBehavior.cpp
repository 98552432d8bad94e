/*
 * Moves a blade between two points on a timer. The cycle sequence flips only reveal and plays the
 * sounds; update turns reveal into targetPos and glides the knife there. The cycle starts only
 * when the knife and both points are set.
 */
#include "enemies/knifeObstacleBehavior.h"

#include "enemies/ObjectPool.h"
#include "enemies/effectSound.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"

namespace ew::game {

void knifeObstacleBehavior::declare(TypeBuilder<knifeObstacleBehavior>& t) {
    using K = knifeObstacleBehavior;
    t.field("variables", &K::variables)
        .field("fx", &K::fx)
        .field("knife", &K::knife)
        .field("idle", &K::idle)
        .field("target", &K::target)
        .field("targetPos", &K::targetPos)
        .field("reveal", &K::reveal)
        .field("speed", &K::speed)
        .field("timeStart", &K::timeStart)
        .field("audio", &K::audio)
        .field("sound", &K::sound);
    t.op("soundSword", &K::soundSword);
}

void knifeObstacleBehavior::onStart() {
    targetPos = target;
    reveal = true;
    timeStart = engine().random().range(1, 2);
    if (knife && idle && target) {
        // The blade is placed at target at once, matching reveal, so it does not glide out at the
        // start.
        knife->setPosition(target->position());
        startSequence(cycle());
    }
    if (!variables) {
        variables = find("HeroVariables");
        if (HeroVariables* hv = heroVariables(variables)) fx = hv->fxActive;
    }
}

// With timeStart 1 the blade is sent in at 3 s, out at 5 s and in again at 7 s.
Sequence knifeObstacleBehavior::cycle() {
    co_await wait(timeStart);
    for (;;) {
        co_await wait(kHalf);
        reveal = false;
        soundSword();
        co_await wait(kHalf);
        reveal = true;
        // The pool is looked up afresh for each thrust; without one the drops are left out and the
        // cycle goes on.
        if (GameObject* p = find("ObjectPool"))
            if (auto* pool = p->get<ObjectPool>()) pool->createBloodDebris(&object());
        soundSword();
    }
}

void knifeObstacleBehavior::update() {
    targetPos = reveal ? target : idle;
    if (knife && targetPos) {
        Vec3 here = knife->position(), there = targetPos->position();
        // At speed 240 the blade covers up to 480 units in one 2 s half, so points farther apart
        // would not be reached before reveal flips.
        if (here != there) knife->setPosition(moveTowards(here, there, float(speed) * deltaTime()));
    }
    if (!variables) variables = find("HeroVariables");
}

void knifeObstacleBehavior::soundSword() { playEffect(heroVariables(variables), fx, audio.get(), sound); }

}  // namespace ew::game
