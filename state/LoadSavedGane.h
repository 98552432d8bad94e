#pragma once
// Resumes the saved game as soon as its room starts: the restart room holds it.
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew::game {

class LoadSavedGane : public Behaviour {
public:
    static void declare(TypeBuilder<LoadSavedGane>& t);
    void onStart() override;

    ObjectRef manager;  // carries the title screen's StartGame
};

}  // namespace ew::game
