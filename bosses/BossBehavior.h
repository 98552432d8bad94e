#pragma once
// What every boss of the game shares: the fields the room data fills, the
// counting of the hero's blows against `lifes`, and the death chain.
//
// A blow is a touch of the whip's striking area ("Weapon") or of a hero
// fireball ("fireball"). A counted blow shows the boss's hurt pose, throws
// blood and takes a hit point; the blow that finds `lifes` at 0 sets `death`
// instead, so a boss of N hit points falls to the N+1-th blow.
//
// Once `death` is set the boss calls runDeathChain() every tick: it keeps its
// defeat flag set in the game state (reaching the store only at the next
// save), holds the hero, and sets off `amount` explosions at random points of
// `explosionArray`, one every `explosionDelay` seconds at most; the tick after
// the last comes the big explosion sound, a screen ripple, and the fade to
// `next_scene`, each exactly once.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class HeroVariables;
class ObjectPool;

class BossBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<BossBehavior>& t);

    ObjectRef variables;               // "HeroVariables", found when missing
    bool fx = false;                   // copy of the game state's fxActive
    ObjectRef objectPool;              // the room's "ObjectPool"
    ObjectRef levelChanger;            // the object with the room's LocalFadeEffect
    ObjectRef hero;                    // the hero form
    ObjectRef animator;                // the object with the boss's Animator, taken on start
    int32_t lifes = 0;                 // hit points
    bool death = false;                // set by the blow that finds lifes at 0
    PrefabRef explosion;               // spawned by the death chain
    std::vector<ObjectRef> explosionArray;  // where explosions may appear
    int32_t amount = 16;               // explosions still to come
    float explosionDelay = 0.5f;       // least time between two explosions
    float lastExplosionTime = 0;       // game time of the last one
    std::string next_scene;            // loaded when the chain ends
    ObjectRef audio;                   // the boss's AudioSource
    ClipRef hit;                       // on each counted blow and each explosion
    bool explosionSound = false;       // the last explosion has been heard
    bool call_next_lvl = false;        // the room change has been asked for

    void soundHit();

    // The hit points the room data gave, for the health bar.
    int32_t startLifes() const { return startLifes_; }
    // The fight has begun (the health bar shows from then on).
    virtual bool fighting() const = 0;

protected:
    HeroVariables* state() const;
    ObjectPool* pool() const;
    // Finds the game state (and refreshes `fx`) and, when `withPool`, the
    // pool, if they are missing.
    void findShared(bool withPool);
    // Takes the Animator of the boss object or its children.
    void takeAnimator();
    void setAnimState(int value) const;
    void holdHero(bool held) const;
    // Plays `clip` on `audio` while `fx` is on.
    void playOwn(const ClipRef& clip) const;

    // Counts one blow that passed the boss's own guard: hurt pose, blood at
    // the boss, and a hit point or `death`.
    void countHit(int hurtState);
    // One tick of the death chain; `defeated` is the game state's flag of this
    // boss, or nullptr for a boss the game does not remember.
    void runDeathChain(bool HeroVariables::*defeated);

    void onStart() override;

private:
    int32_t startLifes_ = 0;
};

}  // namespace ew::game
