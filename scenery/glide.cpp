/*
 * Takes one bounded step, and writes no position once the piece has arrived.
 */
#include "scenery/glide.h"

#include "platform/core/game_object.h"

namespace ew::game {

void glideToward(GameObject& self, Vec3 point, float maxStep) {
    const Vec3 at = self.position();
    if (at == point) return;
    self.setPosition(moveTowards(at, point, maxStep));
}

}  // namespace ew::game
