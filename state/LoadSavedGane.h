#pragma once
// Resumes the saved game as soon as its room starts, through the title
// screen's StartGame on `manager`, or through the game state itself when the
// manager has none.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class LoadSavedGane : public Behaviour {
public:
    static void declare(TypeBuilder<LoadSavedGane>& t);
    void onStart() override;

    ObjectRef manager;  // carries the title screen's StartGame
};

}  // namespace ew::game
