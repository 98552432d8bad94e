#pragma once
// The flame-thrower: 1 or 2 s after the room starts, then every 7 s, it waits
// 5 s and blows a burst of flames from the pool, one every 0.2 s, each
// copying its facing. Its animation shows the burst (AnimState 1) for the
// 2 s until the refill and rests (0) in between.
#include "enemies/burstEmitter.h"

namespace ew::game {

class FlamethroverBehavior : public burstEmitter {
public:
    static void declare(TypeBuilder<FlamethroverBehavior>& t);

    ObjectRef animator;  // the object with the own Animator, looked up on start

    void onStart() override;

protected:
    Rhythm rhythm() const override { return {1, 2, 5.0, 0.2}; }
    void burstStarts() override;
    void burstEnds() override;
    void fire(ObjectPool& p) override;

private:
    void setAnimState(int v);
};

}  // namespace ew::game
