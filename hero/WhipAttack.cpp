/*
 * Starts a whip stroke from the "Fire3" button or the touch button, both through attack(). The
 * lock on a running stroke is PlayerMovement's whipActive: attack() refuses while it is set and
 * sets it when a stroke begins. Permission comes from the game state and is copied each frame.
 */
#include "hero/WhipAttack.h"

#include "hero/PlayerMovement.h"
#include "hero/Shoot.h"
#include "hero/soundBehavior.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "state/HeroVariables.h"

namespace ew::game {

void WhipAttack::declare(TypeBuilder<WhipAttack>& t) {
    using W = WhipAttack;
    t.field("variables", &W::variables)
        .field("whip", &W::whip)
        .field("animator", &W::animator)
        .field("onhold", &W::onhold)
        .field("whipActive", &W::whipActive)
        .field("canAttack", &W::canAttack);
    t.op("touchShoot", &W::touchShoot);
}

HeroVariables* WhipAttack::gameState() const { return heroVariables(variables); }

PlayerMovement* WhipAttack::movement() const { return object().get<PlayerMovement>(); }

void WhipAttack::onCreate() {
    if (!animator) animator = &object();
}

void WhipAttack::update() {
    if (HeroVariables* hv = gameState()) canAttack = hv->whipActive;
    else variables = find("HeroVariables");
    // Copied before the button is read, so a hold set earlier in the frame already stops the
    // stroke.
    if (PlayerMovement* pm = movement()) onhold = pm->onhold;
    if (engine().input().buttonDown("Fire3")) attack();
}

void WhipAttack::touchShoot() {
    // A touch does not wait for update(), so the hold is read afresh.
    if (PlayerMovement* pm = movement()) onhold = pm->onhold;
    attack();
}

void WhipAttack::attack() {
    PlayerMovement* pm = movement();
    HeroVariables* hv = gameState();
    whipActive = pm && pm->whipActive;
    if ((hv && hv->death) || (pm && pm->crunching) || onhold || whipActive || !canAttack) return;

    if (GameObject* lash = whip.get()) {
        // A lash still showing from the last stroke starts its animation over.
        if (lash->activeSelf()) lash->setActive(false);
        lash->setActive(true);
    }
    // While this is set, PlayerMovement neither turns the hero nor puts the InAir pose over the
    // attack.
    if (pm) pm->whipActive = true;
    if (Animator* a = animator ? animator->get<Animator>() : nullptr) a->setInt("AnimState", PlayerMovement::Attack);
    if (auto* sound = object().get<soundBehavior>()) sound->soundShoot();
    // The spell makes its own checks, so the lash works without it.
    if (auto* spell = object().get<Shoot>()) spell->spellAttack();
}

}  // namespace ew::game
