#pragma once
// A piece of the pause map: the map of one area (`map_name`: "map_catacombs",
// "map_passage", "map_gitanes_hall" or "map_lost_temple"), shown from the
// moment that area's map chest has been opened. It follows the game state at
// every frame tick, and as soon as the map screen opens. It sits above its
// picture, which it hides and shows.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class mapBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<mapBehavior>& t);

    ObjectRef variables;
    std::string map_name;
    ObjectRef map;  // the piece's picture
    bool show = false;

    void onStart() override;
    void onEnable() override;
    void update() override;
};

}  // namespace ew::game
