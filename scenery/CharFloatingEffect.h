#pragma once
// The same bob as FloatingEffect, for floating characters.
#include "scenery/FloatingEffect.h"

namespace ew::game {

class CharFloatingEffect : public FloatingEffect {
public:
    static void declare(TypeBuilder<CharFloatingEffect>& t) { t.inherit<FloatingEffect>(); }
};

}  // namespace ew::game
