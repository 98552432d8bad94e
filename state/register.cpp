/*
 * Makes the state behaviours known to the registry, each under a string equal to its class name,
 * odd spellings included, and then declares the save format.
 */
#include "game/game.h"
#include "state/LoadSavedGane.h"
#include "state/restartFromLastSaved.h"
#include "state/DontDestroy.h"
#include "state/HeroVariables.h"
#include "state/LevelDetails.h"
#include "state/RestartGame.h"
#include "state/SaveGameBehavior.h"
#include "state/gameOverBehavior.h"

namespace ew::game {

void registerStateTypes(Registry& r) {
    r.add<HeroVariables>("HeroVariables");
    r.add<LevelDetails>("LevelDetails");
    r.add<DontDestroy>("DontDestroy");
    r.add<restartFromLastSaved>("restartFromLastSaved");
    r.add<LoadSavedGane>("LoadSavedGane");
    r.add<SaveGameBehavior>("SaveGameBehavior");
    r.add<gameOverBehavior>("gameOverBehavior");
    r.add<RestartGame>("RestartGame");
    // The saved keys belong to no single type here, so they are declared separately.
    declareSaveFormat(r);
}

}  // namespace ew::game
