/*
 * Enters component classes of the world folder in the registry, each under a string that repeats
 * its class name letter for letter. The template argument picks the class and the string is a
 * separate literal, so renaming a class leaves its registered name as it was until the string is
 * edited too. A new component needs its header included here and an add line in the function.
 */
#include "game/game.h"
#include "world/AbilitiesBar.h"
#include "world/BonefireBehavior.h"
#include "world/ChestBehavior.h"
#include "world/ChestManager.h"
#include "world/ElevatorBehavior.h"
#include "world/ElevatorTriggerBehavior.h"
#include "world/FadeIn.h"
#include "world/FadeOut.h"
#include "world/Fading.h"
#include "world/GateBehavior.h"
#include "world/GateController.h"
#include "world/InventoryBehavior.h"
#include "world/KeyTriggerBehavior.h"
#include "world/LevelChanger.h"
#include "world/LocalFadeEffect.h"
#include "world/NextSceneBehavior.h"
#include "world/PickupBanner.h"
#include "world/UseArea.h"
#include "world/WallBehavior.h"
#include "world/mapBehavior.h"
#include "world/proceedToLvl.h"
#include "world/visitedRoomsMap.h"

namespace ew::game {

void registerWorldTypes(Registry& r) {
    r.add<LocalFadeEffect>("LocalFadeEffect");
    r.add<Fading>("Fading");
    r.add<FadeIn>("FadeIn");
    r.add<FadeOut>("FadeOut");
    r.add<proceedToLvl>("proceedToLvl");
    r.add<NextSceneBehavior>("NextSceneBehavior");
    r.add<GateBehavior>("GateBehavior");
    r.add<LevelChanger>("LevelChanger");
    r.add<ChestManager>("ChestManager");
    r.add<ChestBehavior>("ChestBehavior");
    r.add<InventoryBehavior>("InventoryBehavior");
    r.add<PickupBanner>("PickupBanner");
    r.add<AbilitiesBar>("AbilitiesBar");
    r.add<KeyTriggerBehavior>("KeyTriggerBehavior");
    r.add<GateController>("GateController");
    r.add<WallBehavior>("WallBehavior");
    // Spelled "Bonefire" in the string as in the class, unlike bonfireFlag.
    r.add<BonefireBehavior>("BonefireBehavior");
    r.add<ElevatorTriggerBehavior>("ElevatorTriggerBehavior");
    r.add<ElevatorBehavior>("ElevatorBehavior");
    r.add<mapBehavior>("mapBehavior");
    r.add<visitedRoomsMap>("visitedRoomsMap");
    r.add<UseArea>("UseArea");
}

}  // namespace ew::game
