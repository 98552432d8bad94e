#pragma once
// The inventory screen, opened together with the map screen: one picture slot
// per entry of the game state's inventory text, in the order the items were
// found. The potion shows the level stored at the last save (key
// "potionActive"), so before a save has stored one its slot stays empty.
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class InventoryBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<InventoryBehavior>& t);

    ObjectRef variables;           // the game state "HeroVariables"; found by name when not set
    std::string string_items;      // the inventory text last read
    std::vector<ObjectRef> items;  // the picture slots (each with a UIImage), in display order; at least eight
    PictureRef empty, whip, potion_lvlone, potion_lvltwo, potion_lvlthree, green_key, ring, blue_key, fire_gem,
        morph_ball, gold_key;

    // Rebuilds the screen from the game state's inventory text.
    void manageItems();
    // Puts the empty picture in every slot.
    void hideAllItems();

private:
    void show(size_t slot, const PictureRef& picture);
};

}  // namespace ew::game
