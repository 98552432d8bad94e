/*
 * Turns the comma-separated inventory text into pictures. manageItems blanks the slots, copies the
 * text from the game state and walks it entry by entry, passing the picture of each known name to
 * show, which writes it into the slot's UIImage. An entry's position in the text is its slot
 * number, so the order of the text is the order on screen.
 */
#include "world/InventoryBehavior.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/ui.h"
#include "state/HeroVariables.h"

namespace ew::game {

void InventoryBehavior::declare(TypeBuilder<InventoryBehavior>& t) {
    t.field("variables", &InventoryBehavior::variables)
        .field("string_items", &InventoryBehavior::string_items)
        .field("items", &InventoryBehavior::items)
        .field("empty", &InventoryBehavior::empty)
        .field("whip", &InventoryBehavior::whip)
        .field("potion_lvlone", &InventoryBehavior::potion_lvlone)
        .field("potion_lvltwo", &InventoryBehavior::potion_lvltwo)
        .field("potion_lvlthree", &InventoryBehavior::potion_lvlthree)
        .field("green_key", &InventoryBehavior::green_key)
        .field("ring", &InventoryBehavior::ring)
        .field("blue_key", &InventoryBehavior::blue_key)
        .field("fire_gem", &InventoryBehavior::fire_gem)
        .field("morph_ball", &InventoryBehavior::morph_ball)
        .field("gold_key", &InventoryBehavior::gold_key);
    t.op("manageItems", &InventoryBehavior::manageItems).op("hideAllItems", &InventoryBehavior::hideAllItems);
}

void InventoryBehavior::show(size_t slot, const PictureRef& picture) {
    // Entries beyond the slots the screen has are not shown.
    if (slot >= items.size() || !items[slot]) return;
    // A slot object without a UIImage is passed over.
    if (UIImage* image = items[slot]->get<UIImage>()) image->picture = picture;
}

void InventoryBehavior::hideAllItems() {
    for (size_t i = 0; i < items.size(); ++i) show(i, empty);
}

void InventoryBehavior::manageItems() {
    // Blanking comes first, so slots past the end of a shorter list lose their old pictures, and a
    // missing game state leaves an empty screen.
    hideAllItems();
    // The object found is kept in `variables`, so later calls need no search while it still yields
    // a HeroVariables.
    if (!heroVariables(variables)) variables = find("HeroVariables");
    HeroVariables* hv = heroVariables(variables);
    if (!hv) return;
    string_items = hv->inventory;
    // An empty text would otherwise still give one pass, as 0 <= 0, with an empty entry.
    if (string_items.empty()) return;

    size_t slot = 0, from = 0;
    // "whip,ring" has 9 characters: the comma at 4 puts "whip" in slot 0 and `from` at 5; no
    // further comma makes `comma` 9, "ring" goes to slot 1, and `from` = 10 ends the loop.
    while (from <= string_items.size()) {
        size_t comma = string_items.find(',', from);
        if (comma == std::string::npos) comma = string_items.size();
        // Entries are compared as they stand: a space after a comma would become part of the name
        // and match nothing.
        const std::string entry = string_items.substr(from, comma - from);
        if (entry == "whip") show(slot, whip);
        else if (entry == "potion") {
            // The level stored at the last save, not the flags of now.
            switch (engine().prefs().getInt("potionActive")) {
            case 3: show(slot, potion_lvlthree); break;
            case 2: show(slot, potion_lvltwo); break;
            case 1: show(slot, potion_lvlone); break;
            default: break;  // the slot stays empty
            }
        } else if (entry == "green_key") show(slot, green_key);
        else if (entry == "ring") show(slot, ring);
        else if (entry == "blue_key") show(slot, blue_key);
        else if (entry == "fire_gem") show(slot, fire_gem);
        else if (entry == "morph_ball") show(slot, morph_ball);
        else if (entry == "gold_key") show(slot, gold_key);
        else show(slot, empty);
        // Counts unknown names and a potion without a level too, so the items after them keep
        // their places.
        ++slot;
        from = comma + 1;
    }
}

}  // namespace ew::game
