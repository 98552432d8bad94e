#include "game/game.h"

namespace ew::game {

void registerWorldTypes(Registry& /*r*/) {}

}  // namespace ew::game
