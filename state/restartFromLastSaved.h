#pragma once
// Resumes the saved game as soon as its room starts: the restart room holds it.
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew::game {

class restartFromLastSaved : public Behaviour {
public:
    static void declare(TypeBuilder<restartFromLastSaved>& t);
    void onStart() override;

    ObjectRef restartGame;  // carries the title screen's StartGame
};

}  // namespace ew::game
