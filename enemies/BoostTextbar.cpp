/*
 * Exposes showBoost by name on top of what FloatingNumber declares.
 */
#include "enemies/BoostTextbar.h"

namespace ew::game {

void BoostTextbar::declare(TypeBuilder<BoostTextbar>& t) {
    t.inherit<FloatingNumber>();
    t.op("showBoost", &BoostTextbar::showBoost);
}

}  // namespace ew::game
