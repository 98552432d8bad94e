#pragma once
// The boss's health across the top of the screen: `bar`'s fill shows the blows
// the boss can still take (its hit points and the last, killing blow), and
// `frame` shows while the fight is on.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class BossHealthBar : public Behaviour {
public:
    static void declare(TypeBuilder<BossHealthBar>& t);

    ObjectRef boss;    // the object with the boss behaviour
    ObjectRef frame;   // shown while the fight is on
    ObjectRef bar;     // a filled UIImage

    void lateUpdate() override;

private:
    float shown_ = 1;  // the fill drawn, draining toward the real one
};

}  // namespace ew::game
