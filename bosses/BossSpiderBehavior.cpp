/*
 * Runs the fight as a relay of timed sequences: each waits, usually picks a new `newPos`, and
 * starts the next, while update does the crawling toward that point. `negPattern`, set once per
 * round, carries the side through the later steps. Steps change on time and not on arrival, so the
 * waits and `speed` must suit the distances between the points. The relay ends at `death`, which
 * is tested before a next step starts, and update then hands over to the death chain.
 */
#include "bosses/BossSpiderBehavior.h"

#include <cmath>

#include "enemies/ObjectPool.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"

namespace ew::game {

namespace {
constexpr int kHurt = 1;
}

void BossSpiderBehavior::declare(TypeBuilder<BossSpiderBehavior>& t) {
    using S = BossSpiderBehavior;
    t.inherit<BossBehavior>();
    t.field("newPos", &S::newPos)
        .field("idlePos", &S::idlePos)
        .field("revealPos", &S::revealPos)
        .field("hidePos", &S::hidePos)
        .field("negateIdle", &S::negateIdle)
        .field("positiveIdle", &S::positiveIdle)
        .field("negateDmgPos", &S::negateDmgPos)
        .field("positiveDmgPos", &S::positiveDmgPos)
        .field("negateRallyPos", &S::negateRallyPos)
        .field("positiveRallyPos", &S::positiveRallyPos)
        .field("negateUltimatePos", &S::negateUltimatePos)
        .field("positiveUltimatePos", &S::positiveUltimatePos)
        .field("negateLowUltimatePos", &S::negateLowUltimatePos)
        .field("positiveLowUltimatePos", &S::positiveLowUltimatePos)
        .field("speed", &S::speed)
        .field("revealed", &S::revealed)
        .field("negPattern", &S::negPattern)
        .field("ultimate", &S::ultimate)
        .field("scream", &S::scream)
        .field("screamEffect", &S::screamEffect);
    t.op("battleMode", &S::battleMode).op("soundScream", &S::soundScream);
}

// The base call records the full hit points before any blow can lower them. Setting `newPos` moves
// nothing yet, since update ignores it until `revealed`.
void BossSpiderBehavior::onStart() {
    BossBehavior::onStart();
    takeAnimator();
    findShared(true);
    newPos = idlePos;
}

void BossSpiderBehavior::soundScream() { playOwn(scream); }

void BossSpiderBehavior::screamAloud() {
    soundScream();
    if (screamEffect) {
        screamEffect->setActive(false);  // shown again: its rings start over
        screamEffect->setActive(true);
    }
}

void BossSpiderBehavior::update() {
    findShared(true);
    if (hero) {
        const float sign = hero->position().x > object().position().x ? 1.f : -1.f;
        // Taking the absolute value first keeps the size whatever the last facing: a scale of -2
        // with the hero to the right becomes 2. A hero at the same x counts as left.
        object().localScale.x = sign * std::fabs(object().localScale.x);
    }
    if (newPos && revealed && !death) {
        Vec3 here = object().position(), there = newPos->position();
        // The step is capped by time: at speed 6 and a 0.02 s frame it covers 0.12 units.
        if (here != there) object().setPosition(moveTowards(here, there, float(speed) * deltaTime()));
    }
    if (death) runDeathChain(&HeroVariables::bossSpiderDefeated);
}

void BossSpiderBehavior::onTriggerEnter(GameObject& other) {
    const bool fireball = other.tag == "fireball";
    if (!fireball && other.tag != "Weapon") return;
    // The fireball goes back to the pool on contact, so it is spent by this one blow; the whip has
    // nothing to return.
    if (fireball)
        if (ObjectPool* p = pool()) p->disableFireball(&other);
    countHit(kHurt);
}

void BossSpiderBehavior::battleMode() {
    // A second call would start a second relay, and the two would overwrite each other's `newPos`
    // and `negPattern`.
    if (revealed) return;
    revealed = true;
    newPos = revealPos;
    startSequence(hideSpiderAndReleaseHero());
}

// Despite the name, nothing here touches the hero; it only withdraws the spider and starts the
// first decision.
Sequence BossSpiderBehavior::hideSpiderAndReleaseHero() {
    screamAloud();
    co_await wait(1.5);
    newPos = hidePos;
    startSequence(makeDecision());
}

Sequence BossSpiderBehavior::makeDecision() {
    co_await wait(1.0);
    // An even draw, but a sweep just made forces the crawl, which clears `ultimate` so that the
    // next draw is open again.
    if (engine().random().range(0, 1) == 1 && !ultimate) {
        ultimate = true;
        if (!death) startSequence(findNewUltimatePos());
    } else {
        ultimate = false;
        if (!death) startSequence(findNewStartPos());
    }
}

Sequence BossSpiderBehavior::findNewStartPos() {
    co_await wait(1.5);
    // Fixes the side for the whole crawl. With true the points run negateIdle, negateDmgPos,
    // negateRallyPos, positiveRallyPos, positiveIdle.
    negPattern = engine().random().range(0, 1) == 0;
    newPos = negPattern ? negateIdle : positiveIdle;
    if (!death) startSequence(moveToFirstDamagePos());
}

Sequence BossSpiderBehavior::moveToFirstDamagePos() {
    co_await wait(3.0);
    newPos = negPattern ? negateDmgPos : positiveDmgPos;
    if (!death) startSequence(moveToRallyPos());
}

Sequence BossSpiderBehavior::moveToRallyPos() {
    co_await wait(5.0);
    newPos = negPattern ? negateRallyPos : positiveRallyPos;
    if (!death) startSequence(reversRallyPos());
}

Sequence BossSpiderBehavior::reversRallyPos() {
    co_await wait(0.8);
    // Crosses over without flipping `negPattern`, which is why hideBossPos picks the idle point
    // opposite to the flag.
    newPos = negPattern ? positiveRallyPos : negateRallyPos;
    if (!death) startSequence(hideBossPos());
}

Sequence BossSpiderBehavior::hideBossPos() {
    co_await wait(5.0);
    newPos = negPattern ? positiveIdle : negateIdle;
    if (!death) startSequence(makeDecision());
}

Sequence BossSpiderBehavior::findNewUltimatePos() {
    screamAloud();
    co_await wait(1.5);
    struct Sweep {
        ObjectRef BossSpiderBehavior::*from;
        ObjectRef BossSpiderBehavior::*to;
        bool neg;
    };
    using S = BossSpiderBehavior;
    // `neg` names the side the sweep heads for, not the one it starts from. The draw covers both
    // ends, 0 and 3, so a new row needs a wider range.
    static constexpr Sweep kSweeps[] = {
        {&S::positiveUltimatePos, &S::negateUltimatePos, true},
        {&S::negateUltimatePos, &S::positiveUltimatePos, false},
        {&S::positiveLowUltimatePos, &S::negateLowUltimatePos, true},
        {&S::negateLowUltimatePos, &S::positiveLowUltimatePos, false},
    };
    const Sweep& s = kSweeps[engine().random().range(0, 3)];
    // Placed directly at the start, then update crawls to the other end; without a start point it
    // sweeps from where it is.
    if (GameObject* first = (this->*s.from).get()) object().setPosition(first->position());
    newPos = this->*s.to;
    negPattern = s.neg;
    if (!death) startSequence(warpToSafePlace());
}

Sequence BossSpiderBehavior::warpToSafePlace() {
    co_await wait(5.0);
    // The opposite of the heading is the starting side: a sweep from positive to negative has
    // `negPattern` true and ends at positiveIdle.
    ObjectRef safe = negPattern ? positiveIdle : negateIdle;
    if (safe) object().setPosition(safe->position());
    // Without this, update would crawl back from the idle point toward the end of the sweep.
    newPos = safe;
    if (!death) startSequence(makeDecision());
}

}  // namespace ew::game
