#pragma once
// Holding a player form in place (room exits): the hero's PlayerMovement and
// the cat's MorphMovement each carry an `onhold` flag that stops their own
// movement while set.
#include "platform/core/game_object.h"

namespace ew::game {

// Holds "Hero" or "Cat"; any other object is left alone. True when a form was held.
bool holdPlayerForm(GameObject& form);

}  // namespace ew::game
