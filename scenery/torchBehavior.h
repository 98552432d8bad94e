#pragma once
// A wall torch that the whip breaks. When something tagged "Weapon" touches
// it, it bursts into a copy of `explosion` where it stood (with the explosion
// sound while effects are on), and one time in five (a random whole number
// from 0 to 4 that comes out 2) it leaves a random member of `rewards` there
// too; then it is gone. It is not remembered: a reloaded room has it again.
//
// The torch takes the touching "Weapon" with it, unless that is the player's
// own striking area (the whip's, which lives on for the next strokes).
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew::game {

class torchBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<torchBehavior>& t);

    PrefabRef explosion;             // left where the torch stood
    std::vector<PrefabRef> rewards;  // one of them, now and then

    void onTriggerEnter(GameObject& other) override;
};

}  // namespace ew::game
