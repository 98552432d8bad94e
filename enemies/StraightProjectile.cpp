/*
 * Moves a projectile in the physics step and ends its flight by time or by contact. fixedUpdate
 * steps it along the line to target and then checks its age, while onTriggerEnter asks the derived
 * class's endsOn. Both endings prefer giveBack to a live pool and fall back on destroying the
 * object.
 */
#include "enemies/StraightProjectile.h"

#include "enemies/ObjectPool.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace ew::game {

void StraightProjectile::declare(TypeBuilder<StraightProjectile>& t) {
    using P = StraightProjectile;
    t.field("myBody", &P::myBody)
        .field("target", &P::target)
        .field("speed", &P::speed)
        .field("lifeCicle", &P::lifeCicle)
        .field("pool", &P::pool)
        .field("timeElapsed", &P::timeElapsed)
        .field("disabled", &P::disabled);
    t.op("resetProjectile", &P::resetProjectile);
}

void StraightProjectile::setUp() {
    myBody = &object();
    if (!pool) pool = find("ObjectPool");
}

ObjectPool* StraightProjectile::poolBehaviour() const { return livePool(pool); }

void StraightProjectile::resetProjectile() {
    disabled = false;
    timeElapsed = 0;
}

void StraightProjectile::fixedUpdate() {
    if (!pool) pool = find("ObjectPool");
    float dt = fixedDeltaTime();
    if (target) {
        Vec2 here = object().position().xy();
        Vec2 there = target->position().xy();
        // Equal positions are skipped, so no direction is taken from a zero vector. From (10, 0)
        // with the marker at (20, 0), speed -100 and dt 0.02, the projectile backs off 2 units to
        // (8, 0).
        if (here != there) {
            Vec2 next = speed >= 0 ? moveTowards(here, there, float(speed) * dt)
                                   : here + (here - there).normalized() * (float(-speed) * dt);
            object().setPosition(next);
        }
    }
    // The age is tested before this tick is added: with lifeCicle 0.25 and ticks of 0.1 s the test
    // passes on the fourth tick.
    if (timeElapsed > lifeCicle) {
        ObjectPool* p = poolBehaviour();
        // A set flag means the timer already gave the object back and no reset followed, so a
        // second expiry destroys it.
        if (!p || disabled) {
            engine().scene().destroy(&object());
        } else {
            disabled = true;
            giveBack(*p);
        }
    }
    timeElapsed += dt;
}

void StraightProjectile::end() {
    if (ObjectPool* p = poolBehaviour()) giveBack(*p);
    else engine().scene().destroy(&object());
}

void StraightProjectile::onTriggerEnter(GameObject& other) {
    if (endsOn(other.tag)) end();
}

}  // namespace ew::game
