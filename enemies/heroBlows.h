#pragma once
// What the hero's blows do to whatever they strike, enemies and breakable
// blocks alike: which contacts are blows, the hit sound, and the burst that
// ends a struck thing.
#include "platform/core/assets.h"

#include "platform/core/math.h"

namespace ew {
class Engine;
class GameObject;
}  // namespace ew

namespace ew::game {

class HeroVariables;
class ObjectPool;

// The whip's striking area ("Weapon") and the hero's fireballs ("fireball")
// are blows; anything else is not. A fireball goes back to the pool.
bool isHeroBlow(GameObject& other, ObjectPool* pool);

// The hit sound: `fx` is refreshed from the game state's fxActive, and `hit`
// plays on `audio`'s AudioSource while it is on.
void playHitSound(HeroVariables* hv, bool& fx, GameObject* audio, const ClipRef& hit);

// A ripple of the screen ripple effect on "Main Camera" where the main camera
// sees the world point; nothing without them.
void emitScreenRipple(Engine& engine, Vec2 world);

// The end of a struck thing: its sound through the game state (`sound`: the
// enemy's death for enemies, the explosion for the rest), an explosion from the
// pool where it stood, a screen ripple there when specialFX is on, and it is
// destroyed.
void burstApart(Engine& engine, GameObject& self, HeroVariables* hv, ObjectPool* pool, void (HeroVariables::*sound)());

// A breaking block is no big moment: the explosion sound, an explosion, its
// chips thrown out and a small shake of the view, never a ripple; it is destroyed.
void breakBlock(Engine& engine, GameObject& self, HeroVariables* hv, ObjectPool* pool);

}  // namespace ew::game
