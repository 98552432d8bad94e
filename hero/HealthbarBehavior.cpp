/*
 * Polls the game state every frame and hands its two heart counts to the RandomSprite pictures.
 */
#include "hero/HealthbarBehavior.h"

#include "hero/RandomSprite.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"

namespace ew::game {

void HealthbarBehavior::declare(TypeBuilder<HealthbarBehavior>& t) {
    t.field("variables", &HealthbarBehavior::variables)
        .field("hearts_bar", &HealthbarBehavior::hearts_bar)
        .field("hearts_bg", &HealthbarBehavior::hearts_bg)
        .field("hearts_val", &HealthbarBehavior::hearts_val);
}

void HealthbarBehavior::update() {
    HeroVariables* hv = heroVariables(variables);
    // A frame without the game state only looks it up again and draws nothing.
    if (!hv) {
        variables = find("HeroVariables");
        return;
    }
    if (RandomSprite* bar = hearts_bar ? hearts_bar->get<RandomSprite>() : nullptr) bar->changeHeartSprite(hv->hearts);
    // With hearts_val at its default of 1, a maximum of 8 is drawn once and then left alone until
    // it changes.
    if (hv->totalHearts != hearts_val) {
        hearts_val = hv->totalHearts;
        if (RandomSprite* bg = hearts_bg ? hearts_bg->get<RandomSprite>() : nullptr)
            bg->changeHeartsBgSprite(hv->totalHearts);
    }
}

}  // namespace ew::game
