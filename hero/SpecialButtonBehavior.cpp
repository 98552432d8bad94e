/*
 * Counts a charge up to 100 and shows it as the fill of an image; at speed 50 an empty charge
 * takes about two seconds.
 */
#include "hero/SpecialButtonBehavior.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/ui.h"

namespace ew::game {

void SpecialButtonBehavior::declare(TypeBuilder<SpecialButtonBehavior>& t) {
    using S = SpecialButtonBehavior;
    t.field("icon", &S::icon)
        .field("ready", &S::ready)
        .field("currentAmmount", &S::currentAmmount)
        .field("speed", &S::speed)
        .field("variables", &S::variables)
        .field("speedApplier", &S::speedApplier);
    t.op("resetBtn", &S::resetBtn).op("readyState", &S::readyState);
}

void SpecialButtonBehavior::onCreate() {
    if (!icon) icon = &object();
}

void SpecialButtonBehavior::update() {
    if (currentAmmount < 100) {
        currentAmmount += speed * deltaTime();
        // The frame that reaches 100 still reports not ready; the next update sets it.
        ready = false;
    } else {
        ready = true;
    }
    // The last step can overshoot: 103 would give 1.03, so the fill is capped at 1.
    if (UIImage* image = icon ? icon->get<UIImage>() : nullptr) image->fillAmount = std::min(currentAmmount / 100, 1.f);
}

}  // namespace ew::game
