#include "bosses/BossWarpBehavior.h"
#include "game/game.h"

namespace ew::game {

void registerBossTypes(Registry& r) { r.add<BossWarpBehavior>("BossWarpBehavior"); }

}  // namespace ew::game
