#include "game/game.h"

namespace ew::game {

void registerStateTypes(Registry& /*r*/) {}

}  // namespace ew::game
