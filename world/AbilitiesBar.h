#pragma once
// The play HUD's panel: the hearts and, right after the last heart
// container, one icon per ability and key the hero owns, in a gold-framed
// strip that grows with what it holds. Icons of things not owned are hidden
// and the rest close up, so the panel never shows an empty slot.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class AbilitiesBar : public Behaviour {
public:
    static void declare(TypeBuilder<AbilitiesBar>& t);

    ObjectRef variables;  // the game state "HeroVariables", looked up while missing
    ObjectRef frame;      // the framed panel (UIRect); its width follows the content
    // One icon each (UIRect children of this object), in the order shown.
    ObjectRef whip, ring, fire_gem, morph_ball, green_key, blue_key, gold_key;

    float heartsLeft = 8;    // where the hearts start, from the panel's left edge
    float heartWidth = 9.75f; // units per half heart of the maximum
    float gap = 6;           // between the last heart and the first icon
    float spacing = 18;      // from one icon to the next
    float margin = 7;        // after the last icon, to the panel's right edge

    // The icons shown now, in order.
    std::vector<GameObject*> shown() const;
    void update() override;

private:
    int lastMask_ = -1, lastHearts_ = -1;  // what was laid out last
};

}  // namespace ew::game
