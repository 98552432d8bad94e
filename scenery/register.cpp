#include "game/game.h"

namespace ew::game {

void registerSceneryTypes(Registry& /*r*/) {}

}  // namespace ew::game
