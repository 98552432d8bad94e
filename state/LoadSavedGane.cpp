#include "state/LoadSavedGane.h"

#include "platform/core/game_object.h"
#include "story/StartGame.h"

namespace ew::game {

void LoadSavedGane::declare(TypeBuilder<LoadSavedGane>& t) { t.field("manager", &LoadSavedGane::manager); }

void LoadSavedGane::onStart() {
    if (StartGame* start = manager ? manager->get<StartGame>() : nullptr) start->ContinueGame();
}

}  // namespace ew::game
