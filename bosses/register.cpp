/*
 * Puts each of these boss behaviours into the registry under a string equal to its class name, so
 * lookups by name depend on the spelling here.
 */
#include "bosses/BossHealthBar.h"
#include "bosses/BossSceneBehavior.h"
#include "bosses/BossSpiderBehavior.h"
#include "bosses/BossWarpBehavior.h"
#include "bosses/bossMonkBehavior.h"
#include "bosses/bossTrigger.h"
#include "game/game.h"

namespace ew::game {

void registerBossTypes(Registry& r) {
    r.add<BossWarpBehavior>("BossWarpBehavior");
    r.add<bossTrigger>("bossTrigger");
    r.add<BossSceneBehavior>("BossSceneBehavior");
    r.add<bossMonkBehavior>("bossMonkBehavior");
    r.add<BossSpiderBehavior>("BossSpiderBehavior");
    r.add<BossHealthBar>("BossHealthBar");
}

}  // namespace ew::game
