#include "state/LoadSavedGane.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"
#include "story/StartGame.h"

namespace ew::game {

void LoadSavedGane::declare(TypeBuilder<LoadSavedGane>& t) { t.field("manager", &LoadSavedGane::manager); }

void LoadSavedGane::onStart() {
    if (StartGame* start = manager ? manager->get<StartGame>() : nullptr) {
        start->ContinueGame();
        return;
    }
    // A room with nothing else to do must not stay dark for want of its title
    // manager: the game state continues by itself.
    if (HeroVariables* hv = heroVariables(find("HeroVariables"))) {
        hv->ContinueGame();
        return;
    }
    engine().log().error(engine().currentRoom() + ": " + object().path() +
                         ": LoadSavedGane finds neither its manager's StartGame nor \"HeroVariables\"; nothing to continue");
}

}  // namespace ew::game
