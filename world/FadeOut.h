#pragma once
// Starts the menu fade panel's reveal once, as soon as "FadeCanvas" exists.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class FadeOut : public Behaviour {
public:
    static void declare(TypeBuilder<FadeOut>& t);
    ObjectRef fadeCanvas;  // "FadeCanvas"
    bool call = false;     // the reveal has been started
    void onStart() override;
    void update() override;
};

}  // namespace ew::game
