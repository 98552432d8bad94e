#pragma once
// Starts the menu fade panel's reveal when its object starts.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class FadeIn : public Behaviour {
public:
    static void declare(TypeBuilder<FadeIn>& t);
    ObjectRef fadeCanvas;  // "FadeCanvas"
    void onStart() override;
};

}  // namespace ew::game
