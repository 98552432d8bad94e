#pragma once
// The game's entry points: its behaviours, registered one folder at a time.
#include "platform/core/registry.h"

namespace ew::game {

void registerStateTypes(Registry& r);
void registerHeroTypes(Registry& r);
void registerWorldTypes(Registry& r);
void registerEnemyTypes(Registry& r);
void registerBossTypes(Registry& r);
void registerStoryTypes(Registry& r);
void registerSceneryTypes(Registry& r);

// Every behaviour of the game.
void registerGameTypes(Registry& r);

// The room the game opens with.
inline constexpr const char* kFirstRoom = "scene_video";

}  // namespace ew::game
