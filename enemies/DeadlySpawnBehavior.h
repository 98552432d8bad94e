#pragma once
// A falling ember. It spins as it falls (with `rotate`); where it lands on
// anything tagged "Solid" it goes out and its fire creature `spawnObject`
// (waiting hidden elsewhere in the room) appears at its x, facing a random
// way, and starts burning.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class DeadlySpawnBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<DeadlySpawnBehavior>& t);

    static constexpr float kSpin = -200;  // degrees per second

    ObjectRef spawnObject;  // the fire creature, hidden until the ember lands
    bool rotate = false;    // spin while falling

    void update() override;
    void onTriggerEnter(GameObject& other) override;
};

}  // namespace ew::game
