#include "game/game.h"

namespace ew::game {

void registerHeroTypes(Registry& /*r*/) {}

}  // namespace ew::game
