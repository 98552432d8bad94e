/*
 * Exposes showDamage by name on top of what FloatingNumber declares.
 */
#include "enemies/DamageTextbar.h"

namespace ew::game {

void DamageTextbar::declare(TypeBuilder<DamageTextbar>& t) {
    t.inherit<FloatingNumber>();
    t.op("showDamage", &DamageTextbar::showDamage);
}

}  // namespace ew::game
