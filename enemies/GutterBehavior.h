#pragma once
// The gutter: 1 to 3 s after the room starts, then every 6 s, it waits 4 s
// and lets go a stream of water drops from the pool, one every 0.15 s, with
// its splash shown at every drop.
#include "enemies/burstEmitter.h"

namespace ew::game {

class GutterBehavior : public burstEmitter {
public:
    static void declare(TypeBuilder<GutterBehavior>& t) { t.inherit<burstEmitter>(); }

protected:
    Rhythm rhythm() const override { return {1, 3, 4.0, 0.15}; }
    void fire(ObjectPool& p) override;
};

}  // namespace ew::game
