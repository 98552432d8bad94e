#pragma once
// Registers the presentation behaviours (sprites, animation, camera, UI, sound
// sources) under the names room data uses.
namespace ew {

class Registry;

void registerRenderTypes(Registry& registry);

}  // namespace ew
