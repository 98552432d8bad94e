#pragma once
// A room exit the player walks into: the player form is held, the room fade
// panel darkens the screen and, 1 s later, the number of this room is stored
// as "roomId" and the destination loads. An empty destination leaves the
// screen dark and the player held.
//
// A gate whose destination is no room of the game (one not built yet) stays
// shut: walking into it does nothing, and from the start of the room it shows
// `shutPicture` instead of the open arch, so no one sees a way that leads
// nowhere. It opens by itself once the room exists.
#include <string>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew::game {

class GateBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<GateBehavior>& t);

    std::string nextLevelName;
    PictureRef shutPicture;  // drawn by the gate's sprite while it stays shut; empty: the sprite is left as it is

    // True when the destination names a room the game does not have.
    bool shut() const;

    void onStart() override;
    void onTriggerEnter(GameObject& other) override;

private:
    Sequence pass();
};

}  // namespace ew::game
