#pragma once
// The rooms the hero has been to, on the pause map: every room entered is
// added to the game state's list of visited rooms (kept by saves), and each
// of them is drawn on the map in its real shape (its region of the world map
// picture, which shows the open space of the room's tile grid), with `marker`
// framing the room the hero is in. The pieces are made once per room visit
// from `piece`, a hidden template whose parent fills `rooms` and lies before
// the marker; `rooms` is sized to the world map picture (`picture`) as it fits there.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class visitedRoomsMap : public Behaviour {
public:
    static void declare(TypeBuilder<visitedRoomsMap>& t);

    ObjectRef variables;
    ObjectRef rooms;   // the rectangle the world map picture fills
    ObjectRef piece;   // template of one room (UIRect + UIImage)
    ObjectRef marker;  // frames the current room
    // The world map picture; its atlas beside it ("world_map.atlas.json") names a region per room.
    std::string picture = "art/world_map.svg";

    void onStart() override;

private:
    void draw(const std::string& visited, const std::string& here);
};

// Adds a room to a list of names joined by ","; the list is left as it is when it holds it already.
std::string withRoom(const std::string& list, const std::string& room);

}  // namespace ew::game
