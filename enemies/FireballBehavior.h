#pragma once
// The hero's fireball: flies ahead until a wall or floor ("Solid"), an enemy
// ("Enemy") or the end of its life; the hero's own body does not stop it.
// Enemies know it by its object's tag "fireball".
#include "enemies/StraightProjectile.h"

namespace ew::game {

class FireballBehavior : public StraightProjectile {
public:
    static void declare(TypeBuilder<FireballBehavior>& t) { t.inherit<StraightProjectile>(); }
    void onCreate() override;

protected:
    bool endsOn(const std::string& tag) const override;
    void giveBack(ObjectPool& p) override;
};

}  // namespace ew::game
