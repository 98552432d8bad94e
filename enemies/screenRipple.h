#pragma once
// The screen ripple of dying enemies: the RippleEffect on "Main Camera" emits
// at a world point seen through the main camera. Nothing happens without them.
#include "platform/core/math.h"

namespace ew {
class Engine;
}

namespace ew::game {

void emitScreenRipple(Engine& engine, Vec2 world);

}  // namespace ew::game
