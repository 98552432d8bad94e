#pragma once
// The effect sounds of enemies and traps: each plays on its own AudioSource
// only while the game state's sound-effects switch fxActive is on.
#include "platform/core/assets.h"

namespace ew {
class GameObject;
}  // namespace ew

namespace ew::game {

class HeroVariables;

// Sets `clip` on `audio`'s AudioSource and plays it from the start; nothing
// without a source.
void playClip(GameObject* audio, const ClipRef& clip);

// Refreshes `fx` from the game state's fxActive (kept as it was without a game
// state), then plays `clip` while it is on.
void playEffect(HeroVariables* hv, bool& fx, GameObject* audio, const ClipRef& clip);

}  // namespace ew::game
