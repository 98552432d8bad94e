/*
 * Drives a bat that chases the hero in timed bouts. update turns it, sets follow by distance and
 * moves it while cantMove is off; chase and pause hand over to each other and switch cantMove as
 * long as follow holds. onTriggerEnter takes the blows, and the lethal one sets dead, which stops
 * the steering in update.
 */
#include "enemies/flyingEnemyBehavior.h"

#include <cmath>

#include "enemies/ObjectPool.h"
#include "enemies/heroBlows.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "state/HeroVariables.h"

namespace ew::game {

namespace {
constexpr float kReach = 160;  // units, horizontally and vertically
constexpr double kStep = 2.0;  // seconds of flying, then of hanging still
}  // namespace

void flyingEnemyBehavior::declare(TypeBuilder<flyingEnemyBehavior>& t) {
    using F = flyingEnemyBehavior;
    t.field("variables", &F::variables)
        .field("fx", &F::fx)
        .field("hero", &F::hero)
        .field("lifes", &F::lifes)
        .field("animator", &F::animator)
        .field("initSpeed", &F::initSpeed)
        .field("follow", &F::follow)
        .field("dead", &F::dead)
        .field("cantMove", &F::cantMove)
        .field("audio", &F::audio)
        .field("hit", &F::hit);
    t.op("soundHit", &F::soundHit);
}

void flyingEnemyBehavior::onStart() {
    if (!animator)
        if (auto* a = object().getInChildren<Animator>()) animator = &a->object();
    if (!hero) hero = find("Hero");
    if (!variables) variables = find("HeroVariables");
    if (HeroVariables* hv = heroVariables(variables)) fx = hv->fxActive;
}

void flyingEnemyBehavior::update() {
    if (!hero) {
        // A hero found here is first used in the next update.
        hero = find("Hero");
    } else if (!dead) {
        Vec3 h = hero->position();
        Vec3 e = object().position();
        if (h.x < e.x) object().localScale = {1, 1, 1};
        else if (h.x > e.x) object().localScale = {-1, 1, 1};

        float dx = std::fabs(h.x - e.x);
        if (dx > 0 && dx < kReach) {
            // Height matters only for starting a chase; leaving sideways is what clears follow.
            // For a bat at (0, 0), a hero at (100, 50) starts one, a hero at (100, 200) starts
            // none but lets a running one go on, and a hero at (200, 50) clears follow.
            bool vertical = (e.y < h.y && h.y <= e.y + kReach) || (e.y - kReach <= h.y && h.y < e.y);
            if (vertical && !follow) {
                follow = true;
                startSequence(chase());
            }
        } else {
            follow = false;
        }

        // The goal keeps the bat's own z, so the chase stays in its plane.
        Vec3 goal{h.x, h.y, e.z};
        if (e != goal && !cantMove) object().setPosition(moveTowards(e, goal, float(initSpeed) * deltaTime()));
    }
    if (!variables) variables = find("HeroVariables");
}

Sequence flyingEnemyBehavior::chase() {
    cantMove = false;
    co_await wait(kStep);
    // follow is read only after the wait, so a hero who leaves early is still chased until the 2 s
    // are over. Without follow cantMove goes back on, and the bat hangs until update starts a new
    // chase.
    if (follow) startSequence(pause());
    else cantMove = true;
}

Sequence flyingEnemyBehavior::pause() {
    cantMove = true;
    co_await wait(kStep);
    if (follow) startSequence(chase());
    else cantMove = true;
}

void flyingEnemyBehavior::soundHit() {
    playHitSound(heroVariables(variables), fx, audio.get(), hit);
}

void flyingEnemyBehavior::onTriggerEnter(GameObject& other) {
    GameObject* poolObj = find("ObjectPool");
    ObjectPool* pool = poolObj ? poolObj->get<ObjectPool>() : nullptr;
    if (other.tag != "Weapon") return;  // the whip only: fireballs do not hurt a bat

    // With lifes 3, the first two blows leave 2 and 1, and the third finds 1 and kills.
    if (lifes < 2) {  // lifes - 1 would be below 1: the blow is lethal
        lifes = 0;
        dead = true;
        burstApart(engine(), object(), heroVariables(variables), pool, &HeroVariables::soundEnemyDeath);
        return;
    }
    soundHit();
    if (pool) pool->createBloodDebris(&object());
    // An Animator is optional here: without one the blow still costs a life.
    if (Animator* a = animator ? animator->get<Animator>() : nullptr) a->setInt("AnimState", 1);
    lifes -= 1;
}

}  // namespace ew::game
