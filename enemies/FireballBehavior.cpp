/*
 * Ends on walls, floors and enemies; giving itself back makes the pool leave a hit effect where it
 * stood.
 */
#include "enemies/FireballBehavior.h"

#include "enemies/ObjectPool.h"
#include "platform/core/game_object.h"

namespace ew::game {

void FireballBehavior::onCreate() { setUp(); }

bool FireballBehavior::endsOn(const std::string& tag) const { return tag == "Solid" || tag == "Enemy"; }

void FireballBehavior::giveBack(ObjectPool& p) { p.disableFireball(&object()); }

}  // namespace ew::game
