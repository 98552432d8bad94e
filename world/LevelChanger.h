#pragma once
// A room change that room data calls (a button or an animation event): the
// room fade panel darkens and the room loads 1 s later. "roomId" is left as
// it is, so the next room places the player as for the last gate. A room the
// game does not have is refused with a message, before the screen darkens.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew::game {

class LevelChanger : public Behaviour {
public:
    static void declare(TypeBuilder<LevelChanger>& t);

    void nextLevel(const std::string& room);
    void sceneOne();
    Sequence changeLevel(std::string room);

private:
    void startChangeLevel(const std::string& room) { startSequence(changeLevel(room)); }
};

}  // namespace ew::game
