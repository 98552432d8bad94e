#pragma once
// The banner that names what a chest gave: the item's picture, its name with
// the control that uses it ("Whip — X"), and a line on what it does. The
// control is the one of the device in play: the bound key, the bound pad
// button, or the touch control. It is the chests' notice ("Chest".sign points
// here): the chest shows it, calls announce with its item name and hides it
// 4 s later. As it comes up the fanfare plays for an ability, a key or a
// potion, the lighter "collected" jingle for a map.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class PickupBanner : public Behaviour {
public:
    static void declare(TypeBuilder<PickupBanner>& t);

    ObjectRef title;  // UIText: "Whip — X"
    ObjectRef hint;   // UIText: what the item does
    ObjectRef icon;   // UIImage: the item's picture

    // Fills the banner for a chest's item name and plays the jingle; a name
    // no chest holds leaves it as it was.
    void announce(const std::string& item);
    void update() override;

    // "keys", "gamepad" or "touch": how the player plays now. A touch device
    // is taken as touch until a key or a pad is used.
    std::string device() const;
    // The banner's first line for `item` on `device`; empty for an unknown item.
    std::string titleFor(const std::string& item, const std::string& device) const;

private:
    std::string item_;
    std::string shown_;
};

}  // namespace ew::game
