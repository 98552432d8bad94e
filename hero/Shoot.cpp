/*
 * Casts fireballs through the object pool, by whip stroke or by touch button. Each frame update()
 * ages the shared timer and checks the line of fire again; both ways of casting test that timer
 * and set it back to 0. The stroke's cast runs as a sequence, so it uses the wall check and the
 * crosshair position of the moment its wait ends.
 */
#include "hero/Shoot.h"

#include "enemies/ObjectPool.h"
#include "hero/PlayerMovement.h"
#include "hero/soundBehavior.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"
#include "state/HeroVariables.h"

namespace ew::game {

void Shoot::declare(TypeBuilder<Shoot>& t) {
    using S = Shoot;
    t.field("idlePosition", &S::idlePosition)
        .field("croschair", &S::croschair)
        .field("projectile", &S::projectile)
        .field("effect", &S::effect)
        .field("shootDelay", &S::shootDelay)
        .field("timeElapsed", &S::timeElapsed)
        .field("animator", &S::animator)
        .field("obstacle", &S::obstacle)
        .field("onhold", &S::onhold)
        .field("pool", &S::pool);
    t.op("spellAttack", &S::spellAttack).op("touchShoot", &S::touchShoot);
}

HeroVariables* Shoot::gameState() const { return heroVariables(variables_); }

void Shoot::onStart() {
    if (!pool) pool = find("ObjectPool");
    if (!animator) animator = &object();
    variables_ = find("HeroVariables");
}

void Shoot::update() {
    timeElapsed += deltaTime();
    if (!variables_) variables_ = find("HeroVariables");
    // Without both markers obstacle keeps its last value.
    if (idlePosition && croschair) {
        uint32_t mask = engine().layers().mask({"Platforms"});
        obstacle = engine()
                       .physics()
                       .lineCast(idlePosition->position().xy(), croschair->position().xy(), mask)
                       .has_value();
    }
}

void Shoot::spellAttack() {
    HeroVariables* hv = gameState();
    // A stroke can come before update() has found the game state, so it is looked up once more
    // here.
    if (!hv) hv = heroVariables(variables_ = find("HeroVariables"));
    // The comparison is strict: with a delay of 0.2, a timer at exactly 0.2 still refuses.
    if (hv && hv->spellActive && timeElapsed > shootDelay) startSequence(cast());
}

Sequence Shoot::cast() {
    co_await wait(0.2);
    // The timer restarts even when a wall stops the fireball, so a blocked cast uses up the delay
    // too.
    timeElapsed = 0;
    if (!obstacle) {
        CreateProjectile(croschair.get());
        if (auto* sound = object().get<soundBehavior>()) sound->soundFireball();
    }
    if (GameObject* flash = effect.get()) {
        if (croschair) flash->setPosition(croschair->position());
        // A flash still showing from the last cast starts over.
        if (flash->activeSelf()) flash->setActive(false);
        flash->setActive(true);
    }
}

void Shoot::CreateProjectile(GameObject* pos) {
    if (!pos) return;
    if (!pool) pool = find("ObjectPool");
    if (ObjectPool* p = livePool(pool)) p->createFireballProjectile(pos, &object());
}

void Shoot::touchShoot() {
    PlayerMovement* pm = object().get<PlayerMovement>();
    HeroVariables* hv = gameState();
    // The projectile is only tested for being set; the fireball itself comes from the pool.
    if ((pm && pm->onhold) || (hv && hv->death) || !projectile) return;
    // Set before the delay is tested, so a press that comes too early still shows the Attack pose
    // but casts nothing. PlayerMovement keeps that pose on a standing hero while this flag is set.
    if (pm) pm->shooting = true;
    if (Animator* a = animator ? animator->get<Animator>() : nullptr) a->setInt("AnimState", PlayerMovement::Attack);
    if (timeElapsed > shootDelay) {
        timeElapsed = 0;
        CreateProjectile(croschair.get());
        // No whip on this button: the fireball's own sound, not the lash's crack.
        if (auto* sound = object().get<soundBehavior>()) sound->soundFireball();
    }
}

}  // namespace ew::game
