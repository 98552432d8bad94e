/*
 * The shared machinery that a concrete boss drives: it passes each blow it accepts to countHit,
 * and once `death` is set it calls runDeathChain from its own update. The chain waits on nothing;
 * its progress lives in `amount`, `lastExplosionTime`, `explosionSound` and `call_next_lvl`, so
 * each call does what is due and returns. A missing animator, pool or hero skips its own effect
 * without stopping the count or the chain.
 */
#include "bosses/BossBehavior.h"

#include "enemies/ObjectPool.h"
#include "enemies/effectSound.h"
#include "enemies/heroBlows.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "platform/render/sprite.h"
#include "state/HeroVariables.h"
#include "world/LocalFadeEffect.h"

namespace ew::game {

void BossBehavior::declare(TypeBuilder<BossBehavior>& t) {
    using B = BossBehavior;
    t.field("variables", &B::variables)
        .field("fx", &B::fx)
        .field("objectPool", &B::objectPool)
        .field("levelChanger", &B::levelChanger)
        .field("hero", &B::hero)
        .field("animator", &B::animator)
        .field("lifes", &B::lifes)
        .field("death", &B::death)
        .field("explosion", &B::explosion)
        .field("explosionArray", &B::explosionArray)
        .field("amount", &B::amount)
        .field("explosionDelay", &B::explosionDelay)
        .field("lastExplosionTime", &B::lastExplosionTime)
        .field("next_scene", &B::next_scene)
        .field("audio", &B::audio)
        .field("hit", &B::hit)
        .field("explosionSound", &B::explosionSound)
        .field("call_next_lvl", &B::call_next_lvl);
    t.op("soundHit", &B::soundHit);
}

// An override must call this first, or startLifes() stays 0 and the health bar reckons with a
// single blow.
void BossBehavior::onStart() { startLifes_ = lifes; }

HeroVariables* BossBehavior::state() const { return heroVariables(variables); }
ObjectPool* BossBehavior::pool() const { return livePool(objectPool); }

// `fx` is copied only in the call that finds the game state; while `variables` resolves, it keeps
// the value it has.
void BossBehavior::findShared(bool withPool) {
    if (!state()) {
        variables = find("HeroVariables");
        if (HeroVariables* hv = state()) fx = hv->fxActive;
    }
    if (withPool && !pool()) objectPool = find("ObjectPool");
}

void BossBehavior::takeAnimator() {
    if (auto* a = object().getInChildren<Animator>()) animator = &a->object();
}

void BossBehavior::setAnimState(int value) const {
    if (Animator* a = animator ? animator->get<Animator>() : nullptr) a->setInt("AnimState", value);
}

void BossBehavior::holdHero(bool held) const {
    if (PlayerMovement* pm = hero ? hero->get<PlayerMovement>() : nullptr) pm->onhold = held;
}

void BossBehavior::playOwn(const ClipRef& clip) const {
    if (fx) playClip(audio.get(), clip);
}

void BossBehavior::soundHit() { playOwn(hit); }

// Blows after death still pose and bleed but change no count. The killing blow plays no hit sound
// here; the next one comes with the first explosion.
void BossBehavior::countHit(int hurtState) {
    setAnimState(hurtState);
    if (ObjectPool* p = pool()) p->createBloodDebris(&object());
    if (lifes > 0) {
        lifes -= 1;
        soundHit();
    } else {
        death = true;
    }
}

void BossBehavior::runDeathChain(bool HeroVariables::*defeated) {
    HeroVariables* hv = state();
    if (defeated && hv) hv->*defeated = true;
    const double now = engine().time().gameTime;
    // The dying boss glows ember red at each blast and fades out at the end.
    if (SpriteRenderer* look = animator ? animator->get<SpriteRenderer>() : nullptr) {
        // The colour is chosen before a new blast is recorded, so red shows from the tick after
        // it: with a blast at 10.0 s, 10.1 is red and 10.2 is white again.
        const bool blast = now - double(lastExplosionTime) < 0.12;
        look->color = amount > 0 ? (blast ? Color{1, 0.55f, 0.4f, 1} : Color{1, 1, 1, 1}) : Color{1, 0.4f, 0.3f, 0};
    }
    if (amount > 0) {
        holdHero(true);
        // With 16 explosions and a 0.5 s delay, the first and last are at least 7.5 s apart.
        // `amount` drops even when there is no prefab or no point to spawn at, so the chain still
        // reaches its end.
        if (now > double(lastExplosionTime) + explosionDelay) {
            lastExplosionTime = float(now);
            amount -= 1;
            soundHit();
            if (ObjectPool* p = pool()) p->createBloodDebris(&object());
            if (explosion && !explosionArray.empty()) {
                const int i = engine().random().range(0, int(explosionArray.size()) - 1);
                if (GameObject* at = explosionArray[size_t(i)].get())
                    if (GameObject* copy = engine().scene().spawn(*explosion.get(), at->position()))
                        copy->setRotation(0);
            }
        }
        return;
    }
    // This part runs again on every later tick, so both flags are set before their effects to keep
    // each from repeating.
    if (!explosionSound) {
        explosionSound = true;
        if (hv) {
            hv->soundExplosion();
            if (hv->specialFX) emitScreenRipple(engine(), object().position().xy());
        }
    }
    if (!call_next_lvl) {
        call_next_lvl = true;
        // The chain may end while the player is the cat: the room changes all
        // the same, or the fight could never be left.
        GameObject* cat = find("Cat");
        const bool playing = (hero && hero->activeInHierarchy()) || (cat && cat->activeInHierarchy());
        if (LocalFadeEffect* fade = levelChanger ? levelChanger->get<LocalFadeEffect>() : nullptr; fade && playing)
            fade->FadeInAndLoadLastSaved(next_scene);
    }
}

}  // namespace ew::game
