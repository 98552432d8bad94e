#pragma once
// What a room will need on screen, read from its file without building it:
// the pictures it uses. The presenter rasterises on the side those of the
// room the player is in that have not shown yet, and those of the room a
// gate's fade leads to while the fade covers the screen.
#include <string>
#include <vector>

namespace ew {

class Engine;

// Picture names the room's file uses, with those of its tileset, of the
// prefabs it places (and the prefabs they name) and of the sheets of its
// animations, each once.
std::vector<std::string> picturesOfRoom(Engine& engine, const std::string& room);

}  // namespace ew
