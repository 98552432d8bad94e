/*
 * Fills in the hooks of StraightProjectile: start-up, the tag that ends the drop, and its return
 * through disableWater.
 */
#include "enemies/waterProjectileBehavior.h"

#include "enemies/ObjectPool.h"
#include "platform/core/game_object.h"

namespace ew::game {

void waterProjectileBehavior::onStart() { setUp(); }

bool waterProjectileBehavior::endsOn(const std::string& tag) const { return tag == "Solid"; }

void waterProjectileBehavior::giveBack(ObjectPool& p) { p.disableWater(&object()); }

}  // namespace ew::game
