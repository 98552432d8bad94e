#pragma once
// For tests that walk or check rooms for other reasons than the story: every
// dialog and story scene taken as seen and the three remembered bosses as
// beaten, so that no dialog holds the hero and no room warps to its story scene
// or its boss fight. The flags live on the persistent game state,
// so they hold in every room after. A room that warps on creation (scene_9)
// must be opened again after this.
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"

namespace ew::test {

inline void storySeen(Engine& e) {
    GameObject* o = e.scene().find("HeroVariables");
    game::HeroVariables* hv = o ? o->get<game::HeroVariables>() : nullptr;
    if (!hv) return;
    for (bool game::HeroVariables::*f :
         {&game::HeroVariables::cutscene_intro, &game::HeroVariables::cutscene_intro_sec, &game::HeroVariables::cutscene_0,
          &game::HeroVariables::cutscene_1, &game::HeroVariables::cutscene_2, &game::HeroVariables::cutscene_3,
          &game::HeroVariables::cutscene_4, &game::HeroVariables::cutscene_5, &game::HeroVariables::cutscene_6,
          &game::HeroVariables::cutscene_puppet_monk, &game::HeroVariables::cutscene_puppet_evilcat})
        hv->*f = true;
    hv->bossMonkDefeated = hv->bossSpiderDefeated = hv->bossEvilcatDefeated = true;
}

// Opens a room for a look at its own objects: a room that warps to its story
// scene or boss fight on creation is opened again with the story taken as seen.
inline bool openUnwarped(Engine& e, const std::string& room) {
    if (!e.loadRoomNow(room)) return false;
    if (e.currentRoom() == room) return true;
    storySeen(e);
    return e.loadRoomNow(room);
}

}  // namespace ew::test
