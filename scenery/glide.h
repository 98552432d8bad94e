#pragma once
// What every gliding piece of scenery does in its frame tick: when it is not
// at its point yet, it moves toward it by at most `speed` x frame time, and
// never past it. A piece that has arrived stays there.
#include "platform/core/math.h"

namespace ew {
class GameObject;
}  // namespace ew

namespace ew::game {

// Moves `self` (world position) toward `point` by at most `maxStep` units.
void glideToward(GameObject& self, Vec3 point, float maxStep);

}  // namespace ew::game
