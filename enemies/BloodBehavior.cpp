#include "enemies/BloodBehavior.h"

#include "enemies/ObjectPool.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace ew::game {

void BloodBehavior::declare(TypeBuilder<BloodBehavior>& t) {
    t.field("pool", &BloodBehavior::pool);
    t.op("restartLifeCicle", &BloodBehavior::restartLifeCicle);
}

void BloodBehavior::onStart() {
    pool = find("ObjectPool");
    // A drop parked in advance and taken before its first frame got its life from the pool already.
    if (!sequenceRunning(life_)) life_ = startSequence(life());
}

void BloodBehavior::restartLifeCicle() {
    if (!hasEngine()) return;
    stopSequence(life_);
    life_ = startSequence(life());
}

Sequence BloodBehavior::life() {
    co_await wait(2.0);
    if (ObjectPool* p = livePool(pool)) p->disableBloodDebris(&object());
    else engine().scene().destroy(&object());
}

}  // namespace ew::game
