#pragma once
// The room's name and number, on the object "LevelDetails" of every room.
// Connected rooms are numbered so that left/right neighbours differ by 1 and
// rooms above/below by 10; the number of the room being left is stored as
// "roomId" so the next room can choose its entry point.
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew::game {

class LevelDetails : public Behaviour {
public:
    static void declare(TypeBuilder<LevelDetails>& t);

    std::string currentSceneName;
    int32_t currentLevelNum = 0;

    // Writes "roomId" = this room's number; called just before leaving the room.
    void saveRoomId();
};

}  // namespace ew::game
