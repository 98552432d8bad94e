#pragma once
// A blade that shoots out of a wall. It starts out; 1 or 2 s after the room
// starts its cycle begins: 2 s later it is pulled in, 2 s after that it
// thrusts out again (with a spray of blood drops at the trap), and so on. The
// blade glides between the fixed points `idle` (hidden) and `target` (out).
// Without the blade or either point the trap does not cycle at all.
#include <cstdint>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class knifeObstacleBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<knifeObstacleBehavior>& t);

    static constexpr double kHalf = 2.0;  // seconds out, seconds in

    ObjectRef variables;     // "HeroVariables"
    bool fx = false;         // sound effects on
    ObjectRef knife;         // the blade that moves
    ObjectRef idle;          // where the blade hides
    ObjectRef target;        // where it thrusts out to
    ObjectRef targetPos;     // its destination now: `target` or `idle`
    bool reveal = false;     // blade out
    int32_t speed = 240;     // units per second
    int32_t timeStart = 0;   // seconds before the cycle, drawn on start (1 or 2)
    ObjectRef audio;
    ClipRef sound;

    void soundSword();

    void onStart() override;
    void update() override;

private:
    Sequence cycle();
};

}  // namespace ew::game
