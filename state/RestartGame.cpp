/*
 * Drives the restart panel through three named operations and one key check per frame. Both ways
 * out only load another room; resuming the save is left to the room loaded.
 */
#include "state/RestartGame.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/render/ui.h"

namespace ew::game {

void RestartGame::declare(TypeBuilder<RestartGame>& t) {
    t.field("buttons", &RestartGame::buttons);
    t.op("showButtons", &RestartGame::showButtons)
        .op("restartGame", &RestartGame::restartGame)
        .op("quitToMain", &RestartGame::quitToMain);
}

void RestartGame::showButtons() {
    // Without a panel the touch controls are still hidden, but nothing is selected.
    GameObject* panel = buttons.get();
    if (panel) panel->setActive(true);
    if (GameObject* touch = find("MobileGUI")) touch->setActive(false);
    // Keyboard and pad players can press Return or A at once.
    if (UIButton* first = panel ? panel->getInChildren<UIButton>() : nullptr) ui::select(engine(), &first->object());
}

void RestartGame::restartGame() { engine().loadRoom("Scene_enter_restart"); }

void RestartGame::quitToMain() { engine().loadRoom("Scene_enter_double"); }

void RestartGame::update() {
    // Being active in the hierarchy counts, so R stays dead until showButtons has run.
    if (buttons && buttons->activeInHierarchy() && engine().input().keyDown("r")) restartGame();
}

}  // namespace ew::game
