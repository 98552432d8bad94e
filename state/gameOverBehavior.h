#pragma once
// On the play UI root "Canvas": hides the game's UI for statues, dialogs and
// bonfires, opens and closes the pause map with the inventory (game time
// stands still while it is open), and runs the game-over screen, whose
// restart continues from the last save.
//
// The map opens from the touch map button, the keys Tab and M and the pad's
// Back button (the input button "Map"), never once the hero is dead. While it
// is open the hero is held as well: with physics stopped, a jump or a stroke
// pressed meanwhile would otherwise go off the moment the game goes on.
#include <cstdint>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class gameOverBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<gameOverBehavior>& t);

    ObjectRef variables;                       // the game state "HeroVariables"
    std::vector<ObjectRef> uiStuff;            // hidden by hideAll
    std::vector<ObjectRef> allUiControls;      // hidden while the map is open
    std::vector<ObjectRef> necesseryUiControls;  // kept for the room data; not used
    ObjectRef mapScreen;                       // the pause map and inventory screen
    ObjectRef inventory;                       // the object with InventoryBehavior
    bool map_active = false;                   // the map screen is open
    int32_t active_time = 0;                   // kept for the room data; not used
    ObjectRef gameOverScreen;

    void hideAll();
    // At the hero's death: the game's UI goes, the game-over screen comes.
    void hideAllJustLeaveGameOver();
    void toggleMap();
    // The game-over screen's buttons.
    void proceedToRestart();
    void proceedToMain();

    void onStart() override;
    void update() override;
    void onDisable() override;

private:
    void holdHero(bool open);
    bool heroWasHeld_ = false;  // the hero's hold before the map opened
};

}  // namespace ew::game
