/*
 * Fills the registry with the game's behaviour types, one group after another, state types first.
 */
#include "game/game.h"

namespace ew::game {

void registerGameTypes(Registry& r) {
    registerStateTypes(r);
    registerHeroTypes(r);
    registerWorldTypes(r);
    registerEnemyTypes(r);
    registerBossTypes(r);
    registerStoryTypes(r);
    registerSceneryTypes(r);
}

}  // namespace ew::game
