/*
 * Copies one flag of the game state into `show` and brings the picture's active state in line with
 * it. onEnable runs update at once, so the picture need not wait for the next tick.
 */
#include "world/mapBehavior.h"

#include "platform/core/game_object.h"
#include "state/HeroVariables.h"

namespace ew::game {

namespace {

const bool* mapFlag(const HeroVariables& hv, const std::string& name) {
    if (name == "map_catacombs") return &hv.mapCatacombsActive;
    if (name == "map_passage") return &hv.mapPassageActive;
    if (name == "map_gitanes_hall") return &hv.mapGitanesActive;
    if (name == "map_lost_temple") return &hv.mapTempleActive;
    return nullptr;
}

}  // namespace

void mapBehavior::declare(TypeBuilder<mapBehavior>& t) {
    t.field("variables", &mapBehavior::variables)
        .field("map_name", &mapBehavior::map_name)
        .field("map", &mapBehavior::map)
        .field("show", &mapBehavior::show);
}

void mapBehavior::onStart() {
    if (!variables) variables = find("HeroVariables");
}

void mapBehavior::onEnable() { update(); }

void mapBehavior::update() {
    HeroVariables* hv = heroVariables(variables);
    if (!hv) {
        // What is found here is used from the next call on; this one leaves the picture unchanged.
        variables = find("HeroVariables");
        return;
    }
    // With an unlisted map_name `show` keeps its own value, which then decides.
    if (const bool* found = mapFlag(*hv, map_name)) show = *found;
    if (map && map->activeSelf() != show) map->setActive(show);
}

}  // namespace ew::game
