#pragma once
// The chest itself, on the room object named "Chest" (a room holds one at
// most). It knows the item it holds by `name` and grants it: sets the matching
// flag of the game state, adds the inventory entry, shows the notice for 4 s,
// hides the closed chest and plays the opening sound. A chest whose item is
// already owned is hidden as soon as the room starts.
//
// The fourteen chest names, in order: "whip", "map_catacombs",
// "potion_lvl_one", "ring", "map_passage", "green_key", "fire_gem",
// "potion_lvl_two", "blue_key", "map_gitanes", "morph_ball", "map_temple",
// "potion_lvl_three", "gold_key" (the gold key opens the red locks).
#include <string>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class HeroVariables;

class ChestManager : public Behaviour {
public:
    static void declare(TypeBuilder<ChestManager>& t);

    std::string name;     // the chest's item name (room data)
    ObjectRef chest;      // the closed chest's picture, hidden once the item is owned
    ObjectRef sign;       // the notice of what was found, shown for 4 s
    bool opened = false;  // the item is already owned
    ObjectRef audio;      // the object whose AudioSource plays `sound`
    ClipRef sound;        // the opening sound

    // One opening per item; the interaction area calls the one that matches `name`.
    void activateWhip();
    void activateMapCatacomb();
    void activatePotionLvlOne();
    void activateDoubleJump();
    void activateMapPassage();
    void activateKeyGreen();
    void activateSpell();
    void activatePotionLvlTwo();
    void activateKeyBlue();
    void activateMapGitanes();
    void activateMorph();
    void activateMapTemple();
    void activatePotionLvlThree();
    void activateKeyRed();

    // Reads whether the item is owned and hides the chest if it is.
    void showHideChest();
    void playFx();
    Sequence hideSignAfterNSec();

    // Calls the opening that matches `name`; false for a name no chest knows.
    bool openByName();

    void onStart() override;

private:
    void open(int item);
};

}  // namespace ew::game
