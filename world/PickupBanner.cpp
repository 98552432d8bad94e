/*
 * Fills the pickup banner from a fixed table of items and keeps its title in step with the
 * player's device. announce finds the item's row, remembers the name in `item_`, writes hint and
 * picture, and calls update for the title before it plays the sound. From then on update asks
 * device and titleFor again each time it runs and writes the title only when the text differs from
 * `shown_`. The item stays remembered until another announce replaces it.
 */
#include "world/PickupBanner.h"

#include <cctype>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/render/ui.h"
#include "platform/services.h"
#include "state/HeroVariables.h"

namespace ew::game {

namespace {

// One row of the table. `button` is a key into the input bindings, not a text to show; `touch` is
// shown as it stands and is read only when `button` is not empty.
struct BannerItem {
    const char* name;     // the chest's item name
    const char* title;    // what was found
    const char* picture;  // its picture
    const char* button;   // the named button that uses it, or "" (nothing to press)
    const char* touch;    // the touch control that uses it
    const char* hint;     // what it does
    bool fanfare;         // an ability, a key or a potion: the fanfare (a map gets the lighter jingle)
};

// A new chest item needs a row here, or announce ignores it. `name` must equal the chest's item
// name exactly, and `button` the name in the input bindings; a button not found there leaves the
// title without a control.
const BannerItem kItems[] = {
    {"whip", "Whip", "art/items/whip.svg", "Fire3", "attack button", "Lash at whatever bars the way", true},
    {"map_catacombs", "Map of the catacombs", "art/items/map_catacombs.svg", "Map", "map button", "The catacombs' rooms, on the pause map", false},
    {"potion_lvl_one", "Heart potion", "art/items/potion_lvl_one.svg", "", "", "One heart more, filled", true},
    {"ring", "Ring of the second leap", "art/items/ring.svg", "Jump", "jump button", "Jump again in mid-air", true},
    {"map_passage", "Map of the passage", "art/items/map_passage.svg", "Map", "map button", "The passage's rooms, on the pause map", false},
    {"green_key", "Green key", "art/items/key_green.svg", "", "", "Opens the green locks", true},
    {"fire_gem", "Fire gem", "art/items/fire_gem.svg", "Fire3", "attack button", "The whip hurls fire as it strikes", true},
    {"potion_lvl_two", "Heart potion", "art/items/potion_lvl_two.svg", "", "", "One heart more, filled", true},
    {"blue_key", "Blue key", "art/items/key_blue.svg", "", "", "Opens the blue locks", true},
    {"map_gitanes", "Map of the gitanes quarter", "art/items/map_gitanes.svg", "Map", "map button", "The quarter's rooms, on the pause map", false},
    {"morph_ball", "Morph ball", "art/items/morph_ball.svg", "Joystic RightShift 1", "cat button", "Become the cat and slip through low gaps", true},
    {"map_temple", "Map of the temple", "art/items/map_temple.svg", "Map", "map button", "The temple's rooms, on the pause map", false},
    {"potion_lvl_three", "Heart potion", "art/items/potion_lvl_three.svg", "", "", "One heart more, filled", true},
    {"gold_key", "Gold key", "art/items/key_gold.svg", "", "", "Opens the gold locks", true},
};

// Null for an unknown name. The pointer leads into the constant table, so it stays good for the
// whole run.
const BannerItem* itemNamed(const std::string& name) {
    for (const BannerItem& it : kItems)
        if (name == it.name) return &it;
    return nullptr;
}

// "x" -> "X", "right shift" -> "Right Shift", "tab" -> "Tab".
std::string keyLabel(const std::string& key) {
    std::string out = key;
    bool start = true;
    for (char& c : out) {
        // The cast matters: toupper is undefined for a negative char, which a byte beyond ASCII
        // can be.
        if (start) c = char(std::toupper(static_cast<unsigned char>(c)));
        // Only a space begins a new word, so "page-up" becomes "Page-up".
        start = c == ' ';
    }
    return out;
}

// SDL's pad names as a player reads them on the pad.
std::string padLabel(const std::string& b) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"a", "A"}, {"b", "B"}, {"x", "X"}, {"y", "Y"}, {"back", "Back"}, {"start", "Start"}, {"guide", "Guide"},
        {"leftshoulder", "LB"}, {"rightshoulder", "RB"}, {"leftstick", "L3"}, {"rightstick", "R3"},
        {"dpup", "D-pad up"}, {"dpdown", "D-pad down"}, {"dpleft", "D-pad left"}, {"dpright", "D-pad right"}};
    for (auto [sdl, shown] : kNames)
        if (b == sdl) return shown;
    // A pad name missing from the table is still shown, with its words capitalised: "paddle1"
    // becomes "Paddle1".
    return keyLabel(b);
}

void setText(const ObjectRef& o, const std::string& s) {
    if (UIText* t = o ? o->get<UIText>() : nullptr) t->text = s;
}

}  // namespace

void PickupBanner::declare(TypeBuilder<PickupBanner>& t) {
    t.field("title", &PickupBanner::title).field("hint", &PickupBanner::hint).field("icon", &PickupBanner::icon);
    t.op("announce", &PickupBanner::announce);
}

// The pad is tested first, so a pad in use wins even where touch controls are switched on.
std::string PickupBanner::device() const {
    const Input& in = engine().input();
    if (in.lastDevice() == "gamepad") return "gamepad";
    GameObject* state = find("HeroVariables");
    const HeroVariables* hv = state ? state->get<HeroVariables>() : nullptr;
    // One of the three sources is enough. Without a game state the other two still decide.
    const bool touchUi = (hv && hv->mobileUI) || engine().config().touchControls || engine().presenter().touchControls();
    if (touchUi || in.lastDevice() == "touch") return "touch";
    return "keys";
}

// Joins the item's title and its control with a dash. For "ring", touch gives "Ring of the second
// leap — the jump button"; with "space" as the first key bound to Jump, the keyboard gives "Ring
// of the second leap — Space". When no control is found the title stands alone.
std::string PickupBanner::titleFor(const std::string& item, const std::string& dev) const {
    const BannerItem* it = itemNamed(item);
    if (!it) return "";
    std::string control;
    // Potions and keys have an empty button name, as there is nothing to press.
    if (*it->button) {
        if (dev == "touch") {
            control = std::string("the ") + it->touch;
        } else {
            // Looked up at each call, so a changed binding appears the next time update runs.
            const auto& buttons = engine().input().bindings().buttons;
            if (auto b = buttons.find(it->button); b != buttons.end()) {
                // Only the first binding is named, even when a button has several. An empty list
                // must not reach front().
                if (dev == "gamepad" && !b->second.padButtons.empty()) control = padLabel(b->second.padButtons.front());
                else if (dev != "gamepad" && !b->second.keys.empty()) control = keyLabel(b->second.keys.front());
            }
        }
    }
    return control.empty() ? it->title : std::string(it->title) + " \u2014 " + control;
}

void PickupBanner::announce(const std::string& item) {
    const BannerItem* it = itemNamed(item);
    if (!it) return;
    item_ = item;
    // Forces update to write the title, even when the same item is announced twice and the text is
    // unchanged.
    shown_.clear();
    setText(hint, it->hint);
    if (UIImage* img = icon ? icon->get<UIImage>() : nullptr) img->picture = PictureRef{it->picture};
    // Called directly so that the title fits the new hint and picture at once, not a frame later.
    update();
    // The sounds belong to the game state; without one the banner is still filled, only silent.
    GameObject* state = find("HeroVariables");
    if (HeroVariables* hv = state ? state->get<HeroVariables>() : nullptr) {
        if (it->fanfare) hv->soundFanfare();
        else hv->soundCollected();
    }
}

void PickupBanner::update() {
    // Nothing has been announced yet, so the title keeps its text from the room data.
    if (item_.empty()) return;
    // Follows the device while it shows: a player who picks up the pad reads the pad's button.
    std::string text = titleFor(item_, device());
    if (text == shown_) return;
    shown_ = text;
    setText(title, text);
}

}  // namespace ew::game
