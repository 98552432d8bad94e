/*
 * Removes finished debris when addToPoolImmediate is called, choosing between the pool and the
 * scene by the tag field and by whether a live pool is at hand.
 */
#include "enemies/debrisBehavior.h"

#include "enemies/ObjectPool.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace ew::game {

void debrisBehavior::declare(TypeBuilder<debrisBehavior>& t) {
    t.field("pool", &debrisBehavior::pool).field("tag", &debrisBehavior::tag);
    t.op("addToPoolImmediate", &debrisBehavior::addToPoolImmediate);
}

void debrisBehavior::onStart() {
    if (!pool) pool = find("ObjectPool");
}

// The lookup is repeated until it succeeds, so debris that starts before the pool exists still
// gets it.
void debrisBehavior::update() {
    if (!pool) pool = find("ObjectPool");
}

void debrisBehavior::addToPoolImmediate() {
    if (!hasEngine()) return;
    ObjectPool* p = livePool(pool);
    // Without a pool the explosion cannot be parked: it goes like any debris.
    if (tag == "explosion" && p) p->disableExplosionDebris(&object());
    else engine().scene().destroy(&object());
}

}  // namespace ew::game
