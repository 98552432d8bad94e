#pragma once
// The restart panel of the game-over screen. Its buttons come up through
// showButtons (the screen's own animation calls it as it settles), with the
// first one selected for keyboard and pad; while they show, the key R
// restarts through "Scene_enter_restart", which resumes the last save.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class RestartGame : public Behaviour {
public:
    static void declare(TypeBuilder<RestartGame>& t);

    ObjectRef buttons;  // the restart panel

    // Shows the panel and hides the object "MobileGUI".
    void showButtons();
    void restartGame();  // loads "Scene_enter_restart"
    void quitToMain();   // loads "Scene_enter_double"

    void update() override;
};

}  // namespace ew::game
