/*
 * Runs a gunner whose patrol and attack share cantMove and attacked. The coroutines stopWalking
 * and startWalking start each other to give the patrol its rhythm, while update moves the body,
 * lets look decide whether the hero is engaged, and then fires on a frame counter. Engaging halts
 * the walk; losing the hero starts startWalking again. Blows arrive separately through
 * onTriggerEnter.
 */
#include "enemies/shootingEnemyBehavior.h"

#include "enemies/ObjectPool.h"
#include "enemies/effectSound.h"
#include "enemies/enemyGroundMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "state/HeroVariables.h"

namespace ew::game {

void shootingEnemyBehavior::declare(TypeBuilder<shootingEnemyBehavior>& t) {
    using S = shootingEnemyBehavior;
    t.field("variables", &S::variables)
        .field("fx", &S::fx)
        .field("idlePos", &S::idlePos)
        .field("eyelinePos", &S::eyelinePos)
        .field("groundPos", &S::groundPos)
        .field("maxX", &S::maxX)
        .field("maxY", &S::maxY)
        .field("shine", &S::shine)
        .field("projectile", &S::projectile)
        .field("speed", &S::speed)
        .field("animator", &S::animator)
        .field("cantMove", &S::cantMove)
        .field("attacked", &S::attacked)
        .field("shootNow", &S::shootNow)
        .field("shootTimer", &S::shootTimer)
        .field("lifes", &S::lifes)
        .field("dead", &S::dead)
        .field("audio", &S::audio)
        .field("hit", &S::hit)
        .field("shoot", &S::shoot);
    t.op("shootHero", &S::shootHero).op("soundHit", &S::soundHit).op("soundShoot", &S::soundShoot);
}

void shootingEnemyBehavior::onStart() {
    if (!variables) variables = find("HeroVariables");
    if (!animator)
        if (auto* a = object().getInChildren<Animator>()) animator = &a->object();
    startSequence(stopWalking());
}

void shootingEnemyBehavior::setAnimState(int v) {
    if (Animator* a = animator ? animator->get<Animator>() : nullptr) a->setInt("AnimState", v);
}

Sequence shootingEnemyBehavior::stopWalking() {
    co_await wait(3.0);
    cantMove = true;
    setAnimState(1);
    // An engaged gunner ends the rhythm here; look starts startWalking again once the hero has
    // gone.
    if (!attacked) startWalking_ = startSequence(startWalking());
}

Sequence shootingEnemyBehavior::startWalking() {
    co_await wait(2.0);
    if (attacked) {
        setAnimState(1);
        cantMove = true;
        co_return;
    }
    cantMove = false;
    setAnimState(0);
    startSequence(stopWalking());
}

void shootingEnemyBehavior::update() {
    // The markers are read without further checks below, so a single missing one stops walking,
    // sight and shooting. The flag keeps the error to one log entry.
    if (!idlePos || !eyelinePos || !groundPos || !maxX || !maxY) {
        if (!warned_) {
            warned_ = true;
            engine().log().error(object().path() +
                                 ": shootingEnemyBehavior needs the markers idlePos, eyelinePos, groundPos, maxX and maxY");
        }
        return;
    }
    turnAtWallsAndLedges(engine(), object(), idlePos->position().xy(), eyelinePos->position().xy(),
                         groundPos->position().xy());

    Vec2 here = object().position().xy();
    Vec2 ahead = eyelinePos->position().xy();
    if (here != ahead && !cantMove && !attacked) object().setPosition(moveTowards(here, ahead, speed * deltaTime()));

    if (GameObject* hero = find("Hero")) look(hero->position().xy());

    // With shootNow at 120, the timer is set to 120 and drops to 119 in the same frame, so the
    // next shot comes 120 frames later. It also runs down while the hero is out of the zone, so
    // stepping out and back in does not shorten the wait.
    if (attacked && shootTimer == 0) {
        shootTimer = shootNow;
        shootHero();
    }
    if (shootTimer > 0) shootTimer -= 1;
}

void shootingEnemyBehavior::look(Vec2 H) {
    const Vec2 I = idlePos->position().xy(), X = maxX->position().xy(), Y = maxY->position().xy();
    auto engage = [&] {
        if (H.y >= I.y - kZoneBelow && H.y < Y.y && !attacked) {
            setAnimState(1);
            cantMove = true;
            attacked = true;
            stopSequence(startWalking_);
        }
    };
    // At most one of the two tests can pass, depending on which side maxX lies. With the body at x
    // 100 and maxX at 200, a hero at 150 or 200 is seen but not one at 100; with maxX at 0, one at
    // 0 or 50 is.
    if (H.x <= X.x && H.x > I.x) engage();  // the zone to the right
    if (H.x >= X.x && H.x < I.x) engage();  // the zone to the left

    if (attacked) {
        const float sx = object().localScale.x;
        // The sideways limit counts only on the facing side: a hero who slips behind stays engaged
        // here, and the gunner is turned around below. At exactly the height of maxY an engagement
        // holds, but a new one cannot begin.
        bool gone = (H.x > X.x && sx == 1) || (H.x < X.x && sx == -1) || H.y > Y.y || H.y < I.y - kZoneBelow;
        if (gone) {
            attacked = false;
            startWalking_ = startSequence(startWalking());
        }
    }
    if (attacked) {
        if (H.x < I.x) object().localScale = {-1, 1, 1};
        else if (H.x > I.x) object().localScale = {1, 1, 1};
    }
}

void shootingEnemyBehavior::shootHero() {
    if (shine) shine->setActive(true);
    // shootHero is also an op, so it can run without the marker check in update.
    if (eyelinePos) CreateProjectile(eyelinePos->position().xy());
}

void shootingEnemyBehavior::CreateProjectile(Vec2 pos) {
    soundShoot();
    if (!projectile) return;
    GameObject* shot = engine().scene().spawn(*projectile.get(), Vec3{pos.x, pos.y, 0});
    if (!shot) return;
    shot->setRotation(0);
    // The copy takes the gunner's facing, and its marker ahead mirrors with
    // it: that alone sends a left-facing gunner's shot to the left. Negating
    // its speed as well would undo the mirror and fire it out of its back.
    shot->localScale = object().localScale;
}

void shootingEnemyBehavior::soundHit() { playEffect(heroVariables(variables), fx, audio.get(), hit); }
void shootingEnemyBehavior::soundShoot() { playEffect(heroVariables(variables), fx, audio.get(), shoot); }

void shootingEnemyBehavior::onTriggerEnter(GameObject& other) {
    GameObject* poolObj = find("ObjectPool");
    ObjectPool* pool = poolObj ? poolObj->get<ObjectPool>() : nullptr;
    // From 3 hit points, two blows leave 2 and then 1, and the third is lethal. After that, dead
    // turns further touches away, so the explosion is not repeated.
    if (other.tag != "Weapon" || dead) return;
    if (lifes < 2) {  // lifes - 1 would be below 1: the blow is lethal
        if (HeroVariables* hv = heroVariables(variables)) hv->soundEnemyDeath();
        lifes = 0;
        dead = true;
        if (pool) pool->createExplosion(&object());
        engine().scene().destroy(&object());
        return;
    }
    soundHit();
    if (pool) pool->createBloodDebris(&object());
    setAnimState(2);
    lifes -= 1;
}

}  // namespace ew::game
