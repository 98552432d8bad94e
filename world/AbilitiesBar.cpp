/*
 * Lays out a row of ability icons to the right of the heart row and stretches a frame to cover
 * both. One table pairs each icon with the hero flag that owns it, and its order sets both the bit
 * numbers and the left-to-right order. The layout is redone only when the owned flags or the heart
 * total change.
 */
#include "world/AbilitiesBar.h"

#include "platform/core/game_object.h"
#include "platform/render/ui.h"
#include "state/HeroVariables.h"

namespace ew::game {

namespace {

struct Slot {
    ObjectRef AbilitiesBar::*icon;
    bool HeroVariables::*owned;
};

const Slot kSlots[] = {
    {&AbilitiesBar::whip, &HeroVariables::whipActive},         {&AbilitiesBar::ring, &HeroVariables::doubleJumpActive},
    {&AbilitiesBar::fire_gem, &HeroVariables::spellActive},    {&AbilitiesBar::morph_ball, &HeroVariables::morphActive},
    {&AbilitiesBar::green_key, &HeroVariables::keyGreenActive}, {&AbilitiesBar::blue_key, &HeroVariables::keyBlueActive},
    {&AbilitiesBar::gold_key, &HeroVariables::keyRedActive},
};

}  // namespace

void AbilitiesBar::declare(TypeBuilder<AbilitiesBar>& t) {
    t.field("variables", &AbilitiesBar::variables)
        .field("frame", &AbilitiesBar::frame)
        .field("whip", &AbilitiesBar::whip)
        .field("ring", &AbilitiesBar::ring)
        .field("fire_gem", &AbilitiesBar::fire_gem)
        .field("morph_ball", &AbilitiesBar::morph_ball)
        .field("green_key", &AbilitiesBar::green_key)
        .field("blue_key", &AbilitiesBar::blue_key)
        .field("gold_key", &AbilitiesBar::gold_key)
        .field("heartsLeft", &AbilitiesBar::heartsLeft)
        .field("heartWidth", &AbilitiesBar::heartWidth)
        .field("gap", &AbilitiesBar::gap)
        .field("spacing", &AbilitiesBar::spacing)
        .field("margin", &AbilitiesBar::margin);
}

// Reads the active flags that update() sets, so the result follows table order and reflects the
// last layout.
std::vector<GameObject*> AbilitiesBar::shown() const {
    std::vector<GameObject*> out;
    for (const Slot& s : kSlots)
        if (GameObject* o = (this->*s.icon).get(); o && o->activeSelf()) out.push_back(o);
    return out;
}

void AbilitiesBar::update() {
    HeroVariables* hv = heroVariables(variables);
    if (!hv) {
        // The lookup result is first used on the next update; nothing is laid out in this one.
        variables = find("HeroVariables");
        return;
    }
    int mask = 0;
    for (size_t i = 0; i < std::size(kSlots); ++i)
        if (hv->*kSlots[i].owned) mask |= 1 << i;
    // Changing spacing, sizes or an icon's active state elsewhere does not trigger a new layout by
    // itself.
    if (mask == lastMask_ && hv->totalHearts == lastHearts_) return;
    lastMask_ = mask;
    lastHearts_ = hv->totalHearts;

    const float heartsRight = heartsLeft + heartWidth * float(hv->totalHearts);
    // With no icon placed, `right` stays at the hearts' end and the gap is not counted.
    float x = heartsRight + gap, right = heartsRight;
    for (size_t i = 0; i < std::size(kSlots); ++i) {
        GameObject* icon = (this->*kSlots[i].icon).get();
        if (!icon) continue;
        const bool owned = mask & (1 << i);
        icon->setActive(owned);
        UIRect* r = icon->get<UIRect>();
        // An unowned icon takes no place, so later ones close up: whip and fire_gem alone (mask 5)
        // sit at x and x + spacing.
        if (!owned || !r) continue;
        r->offset.x = x + r->size.x / 2;
        right = x + r->size.x;
        // Spacing runs from left edge to left edge, so it has to include the icon's own width.
        x += spacing;
    }
    if (UIRect* f = frame ? frame->get<UIRect>() : nullptr) f->size.x = right + margin;
}

}  // namespace ew::game
