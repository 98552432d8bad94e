#pragma once
// Playing a clip on the AudioSource of an object (the players of bonfires,
// locks, gates and lifts); nothing happens without one.
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/object_ref.h"
#include "platform/render/audio_source.h"

namespace ew::game {

inline void playOn(const ObjectRef& player, const ClipRef& clip) {
    AudioSource* src = player ? player->get<AudioSource>() : nullptr;
    if (!src) return;
    src->clip = clip;
    src->play();
}

}  // namespace ew::game
