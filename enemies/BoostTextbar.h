#pragma once
// A floating number showing a gain (health, a reward) (see FloatingNumber); animation events
// call showBoost with the value.
#include "enemies/FloatingNumber.h"

namespace ew::game {

class BoostTextbar : public FloatingNumber {
public:
    static void declare(TypeBuilder<BoostTextbar>& t);

    void showBoost(int boost) { show(boost); }
};

}  // namespace ew::game
