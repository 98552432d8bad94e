#pragma once
// The hearts bar of the play screen: every frame the filled hearts show the
// game state's health (picture number = half hearts, 0 to 8), and the empty
// containers behind them follow the maximum whenever it changes.
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class HealthbarBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<HealthbarBehavior>& t);

    ObjectRef variables;      // the game state "HeroVariables"
    ObjectRef hearts_bar;     // UI image with RandomSprite: the filled hearts
    ObjectRef hearts_bg;      // UI image with RandomSprite: the containers
    int32_t hearts_val = 1;   // the maximum last shown

    void update() override;
};

}  // namespace ew::game
