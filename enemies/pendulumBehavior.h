#pragma once
// A pendulum blade. The object turns about its own pivot in four quarter
// swings of just over a second each: out one way slowing down, back speeding
// up, out the other way, back again. `speed` is the turn in degrees per
// physics tick at full swing; the swing sound plays once at the lowest point
// of each swing, where the blade is fastest. The blade hanging from the
// object is what hurts (tagged "Enemy").
#include <cstdint>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class pendulumBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<pendulumBehavior>& t);

    ObjectRef variables;   // "HeroVariables"
    bool fx = false;       // sound effects on, read on start
    float timer = 0;       // seconds into the current quarter swing
    float speed = 2;       // degrees per physics tick at full swing
    int32_t phase = 0;     // the quarter swing, 0 to 3
    bool canPlay = false;  // the swing sound has played in this half swing
    ObjectRef audio;
    ClipRef sound;

    void onStart() override;
    void fixedUpdate() override;

private:
    void swingSound();
};

}  // namespace ew::game
