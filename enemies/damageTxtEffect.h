#pragma once
// Puts its object back at a position set in the room data (in its parent's
// frame), for animations that carry a number or an effect away and want it
// home again.
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew::game {

class damageTxtEffect : public Behaviour {
public:
    static void declare(TypeBuilder<damageTxtEffect>& t);

    float posX = 0, posY = 0, posZ = 0;

    void restorePosition();
};

}  // namespace ew::game
