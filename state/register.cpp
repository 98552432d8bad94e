#include "game/game.h"
#include "state/LoadSavedGane.h"
#include "state/restartFromLastSaved.h"
#include "state/DontDestroy.h"
#include "state/HeroVariables.h"
#include "state/LevelDetails.h"
#include "state/SaveGameBehavior.h"

namespace ew::game {

void registerStateTypes(Registry& r) {
    r.add<HeroVariables>("HeroVariables");
    r.add<LevelDetails>("LevelDetails");
    r.add<DontDestroy>("DontDestroy");
    r.add<restartFromLastSaved>("restartFromLastSaved");
    r.add<LoadSavedGane>("LoadSavedGane");
    r.add<SaveGameBehavior>("SaveGameBehavior");
    declareSaveFormat(r);
}

}  // namespace ew::game
