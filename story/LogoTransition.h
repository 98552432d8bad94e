#pragma once
// The title logo's shine: plays the logo animation 2 s after the room starts
// and again every 10 s; the animation's last frame calls backToIdle.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class LogoTransition : public Behaviour {
public:
    static void declare(TypeBuilder<LogoTransition>& t);

    ObjectRef animator;  // the object whose Animator plays the logo; this object when not set

    void changeAnimationState();  // AnimState 1: the logo animation
    void backToIdle();            // AnimState 0

    void onStart() override;

private:
    void setState(int v);
};

}  // namespace ew::game
