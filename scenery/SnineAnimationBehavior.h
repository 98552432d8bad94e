#pragma once
// A glint that sweeps over an object once every 5 seconds: its `shine`
// object starts at `targetPos`; every 5 s it is put back at `idlePos`, and
// each frame it glides toward `targetPos` at `speed` units a second, so it
// sweeps across and rests there until the next glint.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class SnineAnimationBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<SnineAnimationBehavior>& t);

    static constexpr double kCycle = 5.0;  // seconds between two glints

    ObjectRef shine;      // the glint that sweeps
    float speed = 0;      // units per second
    ObjectRef idlePos;    // where each sweep begins
    ObjectRef targetPos;  // where it ends and rests

    void onStart() override;
    void onEnable() override;
    void update() override;

private:
    Sequence glint();
    SequenceHandle cycle_;
};

}  // namespace ew::game
