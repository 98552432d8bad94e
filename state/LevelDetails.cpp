/*
 * Exposes the room's name and number as fields and, on request, puts the number into the
 * preferences for the next room.
 */
#include "state/LevelDetails.h"

#include "platform/core/engine.h"

namespace ew::game {

void LevelDetails::declare(TypeBuilder<LevelDetails>& t) {
    t.field("currentSceneName", &LevelDetails::currentSceneName)
        .field("currentLevelNum", &LevelDetails::currentLevelNum);
    t.op("saveRoomId", &LevelDetails::saveRoomId);
}

void LevelDetails::saveRoomId() { engine().prefs().setInt("roomId", currentLevelNum); }

}  // namespace ew::game
