/*
 * Shows the held-back enemies at start; the whip flag is not looked at again, so a whip won later
 * changes nothing until this behaviour starts anew.
 */
#include "enemies/EnemyController.h"

#include "platform/core/game_object.h"
#include "state/HeroVariables.h"

namespace ew::game {

void EnemyController::declare(TypeBuilder<EnemyController>& t) {
    t.field("enemies", &EnemyController::enemies).field("variables", &EnemyController::variables);
}

void EnemyController::onStart() {
    variables = find("HeroVariables");
    auto* hv = heroVariables(variables);
    if (!hv || !hv->whipActive) return;
    for (ObjectRef& e : enemies)
        if (e) e->setActive(true);
}

}  // namespace ew::game
