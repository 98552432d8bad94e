#pragma once
// A water drop of the gutter: ends on a wall or floor ("Solid") or at the end of
// its life; it falls through enemies.
#include "enemies/StraightProjectile.h"

namespace ew::game {

class waterProjectileBehavior : public StraightProjectile {
public:
    static void declare(TypeBuilder<waterProjectileBehavior>& t) { t.inherit<StraightProjectile>(); }
    void onStart() override;

protected:
    bool endsOn(const std::string& tag) const override;
    void giveBack(ObjectPool& p) override;
};

}  // namespace ew::game
