#pragma once
// Bobs a floating object up and down about the height it started at:
// y = startY + cos(2 x `duration` x game time) / 0.6, so about 1.67 units each
// way, at 4 radians a second with the default `duration` of 2. Its x stays.
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew::game {

class FloatingEffect : public Behaviour {
public:
    static void declare(TypeBuilder<FloatingEffect>& t);

    // The height at game time t for a bob about `startY`.
    static float bobHeight(float startY, float duration, double t);

    float startY = 0;       // the height it bobs about, taken on start
    float duration = 2.0f;  // half the angular speed, radians per second

    void onStart() override;
    void update() override;
};

}  // namespace ew::game
