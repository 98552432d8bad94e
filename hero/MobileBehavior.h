#pragma once
// On the play UI root "Canvas": shows the touch controls on a touch device
// and keeps them hidden otherwise. The attack button "shootBtn" waits for the
// whip and the cat icon "Awatar" for the morph ball. Dialogs, saves, chests
// and the map hide the controls and call back here to bring them back.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class MobileBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<MobileBehavior>& t);

    ObjectRef variables;             // the game state "HeroVariables"
    std::vector<ObjectRef> uiStuff;  // the touch controls (room data)

    // Shows the touch controls the abilities allow (touch builds only).
    void showUIStuff();
    // Shows the cat icon once the morph ball is found, hides it before.
    void showAwatarIcon();

    void onCreate() override;
    void onStart() override;
};

}  // namespace ew::game
