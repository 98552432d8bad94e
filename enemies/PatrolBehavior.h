#pragma once
// Moves an object toward one fixed point and keeps it there; with
// `shortPeriod` it moves for 0.3 s, stands for 0.6 s and vanishes.
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class PatrolBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<PatrolBehavior>& t);

    ObjectRef targetPos;       // the point to move to
    int32_t speed = 0;         // units per second
    bool shortPeriod = false;  // move only for a moment, then vanish
    bool cantMove = false;     // stops the movement

    void onStart() override;
    void update() override;

private:
    Sequence briefly();
};

}  // namespace ew::game
