#include "game/game.h"

namespace ew::game {

void registerBossTypes(Registry& /*r*/) {}

}  // namespace ew::game
