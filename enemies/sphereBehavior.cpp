/*
 * Gives a sphere a timed life that a bump into the player can cut short; both ways lead through
 * end, which returns it to the pool or destroys it without a live one.
 */
#include "enemies/sphereBehavior.h"

#include <cmath>

#include "enemies/ObjectPool.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace ew::game {

void sphereBehavior::declare(TypeBuilder<sphereBehavior>& t) {
    t.field("pool", &sphereBehavior::pool).field("life_time", &sphereBehavior::life_time);
    t.op("restartLifeCicle", &sphereBehavior::restartLifeCicle);
}

void sphereBehavior::drawLifeTime() {
    // 2 s plus a random part kept to one decimal: 2.0, 2.1, ... 2.5 s.
    float extra = engine().random().range(0.f, 0.5f);
    // A draw of 0.27 becomes 2.7, rounds to 3 and gives 2.3 s.
    life_time = std::round(extra * 10.f) / 10.f + 2.f;
}

void sphereBehavior::onStart() {
    pool = find("ObjectPool");
    drawLifeTime();
    // A restart may already have a life running, so no second timer is added.
    if (!sequenceRunning(life_)) life_ = startSequence(life());
}

void sphereBehavior::restartLifeCicle() {
    if (!hasEngine()) return;
    drawLifeTime();
    // The old timer must stop first, or it would end the new life early.
    stopSequence(life_);
    life_ = startSequence(life());
}

Sequence sphereBehavior::life() {
    co_await wait(life_time);
    end();
}

void sphereBehavior::end() {
    if (ObjectPool* p = livePool(pool)) p->disableSphereProjectile(&object());
    else engine().scene().destroy(&object());
}

void sphereBehavior::update() {
    if (!pool) pool = find("ObjectPool");
}

void sphereBehavior::onCollisionEnter(const Collision& contact) {
    if (contact.other && contact.other->tag == "Player") end();
}

}  // namespace ew::game
