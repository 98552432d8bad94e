#include "game/game.h"

namespace ew::game {

void registerStoryTypes(Registry& /*r*/) {}

}  // namespace ew::game
