/*
 * Registers `next_scene` as a field, so room data can set it.
 */
#include "world/NextSceneBehavior.h"

namespace ew::game {

void NextSceneBehavior::declare(TypeBuilder<NextSceneBehavior>& t) {
    t.field("next_scene", &NextSceneBehavior::next_scene);
}

}  // namespace ew::game
