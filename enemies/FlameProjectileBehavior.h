#pragma once
// A flame of the flame-thrower and the master: nothing stops it, it burns out at
// the end of its life.
#include "enemies/StraightProjectile.h"

namespace ew::game {

class FlameProjectileBehavior : public StraightProjectile {
public:
    static void declare(TypeBuilder<FlameProjectileBehavior>& t) { t.inherit<StraightProjectile>(); }
    void onCreate() override;

protected:
    bool endsOn(const std::string& tag) const override;
    void giveBack(ObjectPool& p) override;
};

}  // namespace ew::game
