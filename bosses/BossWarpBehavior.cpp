/*
 * Redirects a room by scanning a fixed table that pairs room names with pointers to flags in the
 * game state. onCreate runs the scan, so the flag is read as the object comes up.
 */
#include "bosses/BossWarpBehavior.h"

#include <string_view>

#include "platform/core/engine.h"
#include "state/HeroVariables.h"

namespace ew::game {

namespace {

using HV = HeroVariables;

struct Warp {
    std::string_view room;
    // A pointer to member names a flag without needing an instance, so the table can be constexpr;
    // manageScenes applies it to the live HeroVariables.
    bool HV::*done;
};
constexpr Warp kWarps[] = {
    {"scene_9_cutscene", &HV::cutscene_puppet_monk},   {"scene_17_bossfight", &HV::bossMonkDefeated},
    {"scene_37_bossfight", &HV::bossSpiderDefeated},   {"scene_57_cutscene", &HV::cutscene_puppet_evilcat},
    {"scene_65_bossfight", &HV::bossEvilcatDefeated},
};

}  // namespace

void BossWarpBehavior::declare(TypeBuilder<BossWarpBehavior>& t) {
    t.field("variables", &BossWarpBehavior::variables).field("lvl_name", &BossWarpBehavior::lvl_name);
}

void BossWarpBehavior::onCreate() { manageScenes(); }

void BossWarpBehavior::manageScenes() {
    if (!variables) variables = find("HeroVariables");
    HeroVariables* hv = heroVariables(variables);
    // Without the game state no flag can be read, so the room stays.
    if (!hv) return;
    for (const Warp& w : kWarps)
        if (w.room == lvl_name) {
            if (!(hv->*w.done)) engine().loadRoom(lvl_name);
            return;
        }
}

}  // namespace ew::game
