/*
 * Flies a thrown sword through aiming, flight and explosion, with flags marking the stage.
 * fixedUpdate aims as soon as there is a target and starts launch, which ends the aiming, opens
 * the flight and starts end. The target can therefore be set after creation.
 */
#include "enemies/EnemySwordBehavior.h"

#include <algorithm>
#include <cmath>

#include "enemies/ObjectPool.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace ew::game {

void EnemySwordBehavior::declare(TypeBuilder<EnemySwordBehavior>& t) {
    using S = EnemySwordBehavior;
    t.field("target", &S::target)
        .field("turnSpeed", &S::turnSpeed)
        .field("catched", &S::catched)
        .field("canMove", &S::canMove)
        .field("angleCatched", &S::angleCatched)
        .field("journeyTime", &S::journeyTime)
        .field("startTime", &S::startTime);
}

void EnemySwordBehavior::fixedUpdate() {
    if (target && !angleCatched) {
        Vec2 d = target->position().xy() - object().position().xy();
        // 57.29578 turns radians into degrees: a target straight above gives 90.
        float angle = std::atan2(d.y, d.x) * 57.29578f;
        object().setRotation(slerpAngle(object().rotation(), angle, turnSpeed * fixedDeltaTime()));
        // Aiming passes here on many steps; catched lets only the first start the sequence.
        if (!catched) {
            catched = true;
            startSequence(launch());
        }
    }
    if (canMove && target) {
        // k is applied to the present position, not the starting point, so the sword closes in
        // ever faster: 0.75 s into a journey of 1.5 s, k is 0.5 and that single step covers half
        // of what is left. A journeyTime of 0 gives 1, a jump straight to the target.
        float k = journeyTime > 0 ? float(engine().time().gameTime - startTime) / journeyTime : 1.f;
        object().setPosition(slerp(object().position(), target->position(), std::clamp(k, 0.f, 1.f)));
    }
}

Sequence EnemySwordBehavior::launch() {
    co_await wait(kAim);
    startTime = float(engine().time().gameTime);
    canMove = true;
    angleCatched = true;
    startSequence(end());
}

Sequence EnemySwordBehavior::end() {
    ObjectRef pool = find("ObjectPool");
    co_await wait(kLife);
    // The pool is checked after the wait, as it may have gone by then; without it the sword
    // vanishes with no explosion. The explosion needs the sword's object, so it comes before the
    // destroy.
    if (ObjectPool* p = livePool(pool)) p->createExplosion(&object());
    engine().scene().destroy(&object());
}

}  // namespace ew::game
