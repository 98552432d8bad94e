#pragma once
// Flies an object toward its marker eyelinePos (a child ahead of it, so it
// turns with it) and turns it round when that marker passes the turning
// limits maxX or minX; with `floating` it also bobs 12.5 units above and below
// its start height. It carries no damage rule: the room pairs it with one.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class EnemyFlightMovement : public Behaviour {
public:
    static void declare(TypeBuilder<EnemyFlightMovement>& t);

    ObjectRef eyelinePos;    // the point it flies toward
    ObjectRef maxX;          // the right turning limit
    ObjectRef minX;          // the left turning limit
    float speed = 0;         // units per second
    float startY = 0;        // the height at start
    float duration = 1.6f;   // sets the bobbing rate
    bool floating = false;   // bob up and down

    void onStart() override;
    void update() override;
};

}  // namespace ew::game
