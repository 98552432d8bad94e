#pragma once
// Walks an enemy along its floor toward the marker `eyelinePos` ahead of it
// and turns it round at walls and ledges. Two casts from `idlePos` (at the
// body) against "Platforms" decide: one to `eyelinePos` finds a wall, one to
// `groundPos` (ahead, below the front foot) finds the floor. The markers are
// children of the enemy, so they turn with it.
//
// Both casts are made before either turn: at a ledge that also faces a wall
// the enemy turns twice and keeps walking toward the wall in that frame.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

// The wall and ledge tests of a walker, shared with the gunner: a cast from
// `idle` to `eye` that hits "Platforms" turns the walker round, and so does a
// cast from `idle` to `ground` that misses. Both casts are made before either
// turn.
void turnAtWallsAndLedges(Engine& engine, GameObject& self, Vec2 idle, Vec2 eye, Vec2 ground);
// A turn: the local scale becomes (-1, 1, 1) when its x is exactly 1, else (1, 1, 1).
void turnAround(GameObject& self);

class enemyGroundMovement : public Behaviour {
public:
    static void declare(TypeBuilder<enemyGroundMovement>& t);

    ObjectRef idlePos;     // at the body
    ObjectRef eyelinePos;  // ahead, at the same height: the wall test and where it walks
    ObjectRef groundPos;   // ahead and below the front of its feet: the ledge test
    float speed = 0;       // units per second

    void update() override;

private:
    bool warned_ = false;
};

}  // namespace ew::game
