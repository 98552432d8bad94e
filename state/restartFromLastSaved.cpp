/*
 * Passes the room's start on to the StartGame that restartGame carries; with an empty reference or
 * no such component, nothing happens.
 */
#include "state/restartFromLastSaved.h"

#include "platform/core/game_object.h"
#include "story/StartGame.h"

namespace ew::game {

void restartFromLastSaved::declare(TypeBuilder<restartFromLastSaved>& t) { t.field("restartGame", &restartFromLastSaved::restartGame); }

void restartFromLastSaved::onStart() {
    if (StartGame* start = restartGame ? restartGame->get<StartGame>() : nullptr) start->ContinueGame();
}

}  // namespace ew::game
