#pragma once
// Shapes the jump arc: a falling hero falls faster, and a rising hero whose
// jump button is no longer held is pulled down harder, so a tap gives a short
// hop and a held button the full height.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class BetterJump : public Behaviour {
public:
    static void declare(TypeBuilder<BetterJump>& t);

    float fallMultiplier = 2.8f;
    float lowJumpMultiplier = 2.0f;
    ObjectRef body2d;  // the object with the hero's Rigidbody2D (empty: own)

    void onCreate() override;
    void update() override;
};

}  // namespace ew::game
