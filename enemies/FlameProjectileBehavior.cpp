/*
 * Answers no to every tag, so no contact ends a flame early; the pool parks it without a hit
 * effect.
 */
#include "enemies/FlameProjectileBehavior.h"

#include "enemies/ObjectPool.h"
#include "platform/core/game_object.h"

namespace ew::game {

void FlameProjectileBehavior::onCreate() { setUp(); }

bool FlameProjectileBehavior::endsOn(const std::string& /*tag*/) const { return false; }

void FlameProjectileBehavior::giveBack(ObjectPool& p) { p.disableFlameProjectile(&object()); }

}  // namespace ew::game
