/*
 * Shows the splash, if there is one, and sends one drop from the pool at `target`.
 */
#include "enemies/GutterBehavior.h"

#include "enemies/ObjectPool.h"
#include "platform/core/game_object.h"

namespace ew::game {

void GutterBehavior::fire(ObjectPool& p) {
    if (effect) effect->setActive(true);
    p.createWaterProjectile(target.get());
}

}  // namespace ew::game
