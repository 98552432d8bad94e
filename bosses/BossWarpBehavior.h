#pragma once
// Swaps a room for its boss-fight copy or its story scene until the fight is
// won or the scene seen: on creation it looks `lvl_name` up in its table and,
// while the game state's flag for it is unset, loads that room at once,
// without a fade. A name not in the table, or a flag already set, leaves the
// room as it is.
//
//   scene_9_cutscene    cutscene_puppet_monk     scene_17_bossfight  bossMonkDefeated
//   scene_37_bossfight  bossSpiderDefeated       scene_57_cutscene   cutscene_puppet_evilcat
//   scene_65_bossfight  bossEvilcatDefeated
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class BossWarpBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<BossWarpBehavior>& t);

    ObjectRef variables;   // "HeroVariables", found when not set
    std::string lvl_name;  // the room loaded while its flag is unset

    void manageScenes();

    void onCreate() override;
};

}  // namespace ew::game
