/*
 * Fills in the arrow's part of StraightProjectile: its setup on creation, the tags that end its
 * flight and its return through the pool's disableArrow.
 */
#include "enemies/BulletBehavior.h"

#include "enemies/ObjectPool.h"
#include "platform/core/game_object.h"

namespace ew::game {

void BulletBehavior::onCreate() { setUp(); }

bool BulletBehavior::endsOn(const std::string& tag) const { return tag == "Solid" || tag == "Enemy"; }

void BulletBehavior::giveBack(ObjectPool& p) { p.disableArrow(&object()); }

}  // namespace ew::game
