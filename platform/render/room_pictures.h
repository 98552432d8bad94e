#pragma once
// What a room will need on screen, read from its file without building it:
// the rooms it leads to, and the pictures it uses. The presenter prepares
// the pictures of the rooms ahead while the player is still in this one.
#include <string>
#include <vector>

namespace ew {

class Engine;

// Other rooms named anywhere in the room's file (a gate's next room, a
// button's argument), each once.
std::vector<std::string> roomsNamedBy(Engine& engine, const std::string& room);

// Picture names the room's file uses, with those of its tileset, of the
// prefabs it places (and the prefabs they name) and of the sheets of its
// animations, each once.
std::vector<std::string> picturesOfRoom(Engine& engine, const std::string& room);

}  // namespace ew
