/*
 * Runs the monk's fight as a chain of timed sequences, each starting the next as its last step.
 * battleMode enters the chain, and restartCicle leads back to choicePlaceAndFace to close the
 * loop. The sequences set canmove, onAttack and vulnerable along with the pose; update moves the
 * monk by canmove, and onTriggerEnter lets blows through by vulnerable.
 */
#include "bosses/bossMonkBehavior.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"

namespace ew::game {

namespace {
constexpr int kOpen = 0, kRest = 1, kAppear = 2, kCharge = 3, kHurt = 4;
}

void bossMonkBehavior::declare(TypeBuilder<bossMonkBehavior>& t) {
    using M = bossMonkBehavior;
    t.inherit<BossBehavior>();
    t.field("trigger", &M::trigger)
        .field("target", &M::target)
        .field("posX", &M::posX)
        .field("negX", &M::negX)
        .field("targetPos", &M::targetPos)
        .field("speed", &M::speed)
        .field("canmove", &M::canmove)
        .field("onAttack", &M::onAttack)
        .field("vulnerable", &M::vulnerable)
        .field("blowEffect", &M::blowEffect)
        .field("dash", &M::dash)
        .field("scream", &M::scream);
    t.op("battleMode", &M::battleMode).op("soundDash", &M::soundDash).op("soundScream", &M::soundScream);
}

void bossMonkBehavior::onStart() {
    BossBehavior::onStart();
    findShared(false);  // the monk's pool comes from the room data
    takeAnimator();
    vulnerable = false;
}

void bossMonkBehavior::soundDash() { playOwn(dash); }
void bossMonkBehavior::soundScream() { playOwn(scream); }

void bossMonkBehavior::battleMode() { startSequence(activateBoss()); }

// Takes the magnitude first, so the result depends on sign alone and repeated calls do no harm:
// from an x scale of -2, face(1) gives 2 and face(-1) gives -2.
void bossMonkBehavior::face(float sign) { object().localScale.x = sign * std::fabs(object().localScale.x); }

Sequence bossMonkBehavior::activateBoss() {
    if (trigger) trigger->setActive(false);
    co_await wait(1.0);
    activated_ = true;
    setAnimState(kRest);
    soundScream();
    holdHero(false);
    onAttack = false;
    startSequence(choicePlaceAndFace());
}

Sequence bossMonkBehavior::choicePlaceAndFace() {
    co_await wait(3.0);
    onAttack = false;
    if (!target.empty()) {
        // Both bounds can be drawn, hence the - 1: with three places i is 0, 1 or 2.
        const int i = engine().random().range(0, int(target.size()) - 1);
        if (GameObject* p = target[size_t(i)].get()) {
            Vec3 here = object().position();
            object().setPosition(Vec3{p->position().x, p->position().y, here.z});
        }
    }
    setAnimState(kAppear);
    if (hero) {
        // Read after the jump, so he faces the hero from his new place; at equal x the old facing
        // stays.
        const float x = object().position().x, hx = hero->position().x;
        if (x < hx) face(1);
        else if (x > hx) face(-1);
    }
    startSequence(attackMove());
}

Sequence bossMonkBehavior::attackMove() {
    co_await wait(2.0);
    onAttack = true;
    if (blowEffect) {
        Vec3 at = object().position();
        // Moved before it is shown, so the burst does not flash up where the last charge began.
        blowEffect->setPosition(Vec3{at.x, at.y - 4, at.z});
        blowEffect->setActive(true);
    }
    // From here update moves the monk, until attackTime clears the flag 0.6 s later: at a speed of
    // 100 the charge covers about 60 units.
    canmove = true;
    setAnimState(kCharge);
    soundDash();
    startSequence(attackTime());
}

Sequence bossMonkBehavior::attackTime() {
    co_await wait(0.6);
    // Ends the movement but leaves onAttack set; cooldownTime clears it after the opening.
    canmove = false;
    startSequence(cooldownTime());
}

Sequence bossMonkBehavior::cooldownTime() {
    vulnerable = true;
    setAnimState(kOpen);
    co_await wait(1.4);
    onAttack = false;
    vulnerable = false;
    // Blows count only while this sequence holds vulnerable set, so this is where the cycle has to
    // look at death. Stopping here keeps kRest from replacing the hurt pose.
    if (!death) startSequence(restartCicle());
}

Sequence bossMonkBehavior::restartCicle() {
    setAnimState(kRest);
    co_await wait(1.0);
    startSequence(choicePlaceAndFace());
}

void bossMonkBehavior::update() {
    findShared(false);
    if (canmove && targetPos) {
        Vec3 here = object().position(), there = targetPos->position();
        if (here != there) {
            // The bounds are tested before the step, so he can pass one by up to a frame's travel
            // before he turns.
            if (posX && here.x > posX->position().x) face(-1);
            else if (negX && here.x < negX->position().x) face(1);
            there = targetPos->position();  // the point turns with the monk
            object().setPosition(moveTowards(here, there, float(speed) * deltaTime()));
        }
    }
    if (death) runDeathChain(&HeroVariables::bossMonkDefeated);
}

void bossMonkBehavior::onTriggerEnter(GameObject& other) {
    const bool fireball = other.tag == "fireball";
    // A fireball that meets him outside the opening leaves here too, so it is neither destroyed
    // nor counted.
    if ((!fireball && other.tag != "Weapon") || !vulnerable) return;
    if (fireball) engine().scene().destroy(&other);  // it ends in him, with no spark
    countHit(kHurt);
}

}  // namespace ew::game
