#include "enemies/MineralBlockBehavior.h"

#include "enemies/ObjectPool.h"
#include "enemies/screenRipple.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "platform/render/audio_source.h"
#include "state/HeroVariables.h"

namespace ew::game {

void MineralBlockBehavior::declare(TypeBuilder<MineralBlockBehavior>& t) {
    using M = MineralBlockBehavior;
    t.field("variables", &M::variables)
        .field("fx", &M::fx)
        .field("lifes", &M::lifes)
        .field("animator", &M::animator)
        .field("dead", &M::dead)
        .field("audio", &M::audio)
        .field("hit", &M::hit)
        .field("weak", &M::weak);
    t.op("soundHit", &M::soundHit);
}

void MineralBlockBehavior::onStart() {
    if (!variables) variables = find("HeroVariables");
    // Read also when the room data named the game state, or such a block could never wear down.
    if (auto* hv = heroVariables(variables)) {
        fx = hv->fxActive;
        weak = hv->spellActive;
    }
    if (!animator)
        if (auto* a = object().getInChildren<Animator>()) animator = &a->object();
}

void MineralBlockBehavior::update() {
    if (!variables) variables = find("HeroVariables");
}

void MineralBlockBehavior::soundHit() {
    auto* hv = heroVariables(variables);
    if (hv) fx = hv->fxActive;
    if (!fx || !audio) return;
    if (auto* src = audio->get<AudioSource>()) {
        src->clip = hit;
        src->play();
    }
}

void MineralBlockBehavior::onTriggerEnter(GameObject& other) {
    GameObject* poolObj = find("ObjectPool");
    ObjectPool* pool = poolObj ? poolObj->get<ObjectPool>() : nullptr;
    bool fireball = other.tag == "fireball";
    if (!fireball && other.tag != "Weapon") return;
    if (fireball && pool) pool->disableFireball(&other);

    if (lifes < 2) {  // lifes - 1 would be below 1: this blow breaks it
        breakApart(poolObj);
        return;
    }
    soundHit();
    if (pool) pool->createBloodDebris(&object());  // the chips
    if (!weak) return;
    if (Animator* a = animator ? animator->get<Animator>() : nullptr) a->setInt("AnimState", 1);
    lifes -= 1;
}

void MineralBlockBehavior::breakApart(GameObject* poolObj) {
    auto* hv = heroVariables(variables);
    if (hv) hv->soundExplosion();
    lifes = 0;
    dead = true;
    if (ObjectPool* pool = poolObj ? poolObj->get<ObjectPool>() : nullptr) pool->createExplosion(&object());
    if (hv && hv->specialFX) emitScreenRipple(engine(), object().position().xy());
    engine().scene().destroy(&object());
}

}  // namespace ew::game
