#pragma once
// The archer's arrow: flies ahead until a wall or floor ("Solid"), an object
// tagged "Enemy" or the end of its life. It hurts the hero through its own tag
// "Enemy" and flies on through him.
#include "enemies/StraightProjectile.h"

namespace ew::game {

class BulletBehavior : public StraightProjectile {
public:
    static void declare(TypeBuilder<BulletBehavior>& t) { t.inherit<StraightProjectile>(); }
    void onCreate() override;

protected:
    bool endsOn(const std::string& tag) const override;
    void giveBack(ObjectPool& p) override;
};

}  // namespace ew::game
