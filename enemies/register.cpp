#include "game/game.h"

namespace ew::game {

void registerEnemyTypes(Registry& /*r*/) {}

}  // namespace ew::game
