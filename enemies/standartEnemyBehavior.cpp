#include "enemies/standartEnemyBehavior.h"

#include "enemies/ObjectPool.h"
#include "enemies/screenRipple.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "platform/render/audio_source.h"
#include "state/HeroVariables.h"

namespace ew::game {

void standartEnemyBehavior::declare(TypeBuilder<standartEnemyBehavior>& t) {
    using S = standartEnemyBehavior;
    t.field("variables", &S::variables)
        .field("fx", &S::fx)
        .field("lifes", &S::lifes)
        .field("animator", &S::animator)
        .field("dead", &S::dead)
        .field("audio", &S::audio)
        .field("hit", &S::hit);
    t.op("soundHit", &S::soundHit);
}

void standartEnemyBehavior::onStart() {
    if (!variables) variables = find("HeroVariables");
    if (!animator)
        if (auto* a = object().getInChildren<Animator>()) animator = &a->object();
}

void standartEnemyBehavior::soundHit() {
    auto* hv = heroVariables(variables);
    if (hv) fx = hv->fxActive;
    if (!fx || !audio) return;
    if (auto* src = audio->get<AudioSource>()) {
        src->clip = hit;
        src->play();
    }
}

void standartEnemyBehavior::onTriggerEnter(GameObject& other) {
    GameObject* poolObj = find("ObjectPool");
    ObjectPool* pool = poolObj ? poolObj->get<ObjectPool>() : nullptr;
    bool fireball = other.tag == "fireball";
    if (!fireball && other.tag != "Weapon") return;
    if (fireball && pool) pool->disableFireball(&other);

    if (lifes < 2) {  // lifes - 1 would be below 1: the blow is lethal
        die(poolObj);
        return;
    }
    soundHit();
    if (pool) pool->createBloodDebris(&object());
    if (Animator* a = animator ? animator->get<Animator>() : nullptr) a->setInt("AnimState", 1);
    lifes -= 1;
}

void standartEnemyBehavior::die(GameObject* poolObj) {
    auto* hv = heroVariables(variables);
    if (hv) hv->soundExplosion();
    lifes = 0;
    dead = true;
    if (ObjectPool* pool = poolObj ? poolObj->get<ObjectPool>() : nullptr) pool->createExplosion(&object());
    if (hv && hv->specialFX) emitScreenRipple(engine(), object().position().xy());
    engine().scene().destroy(&object());
}

}  // namespace ew::game
