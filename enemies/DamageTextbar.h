#pragma once
// A floating number showing the damage a blow did (see FloatingNumber); animation events
// call showDamage with the value.
#include "enemies/FloatingNumber.h"

namespace ew::game {

class DamageTextbar : public FloatingNumber {
public:
    static void declare(TypeBuilder<DamageTextbar>& t);

    void showDamage(int damage) { show(damage); }
};

}  // namespace ew::game
