#include "hero/DamageBehavior.h"

#include "enemies/ObjectPool.h"
#include "hero/SelfDamageEffectBehavior.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"
#include "state/HeroVariables.h"
#include "state/LevelDetails.h"
#include "state/gameOverBehavior.h"

namespace ew::game {

namespace {

constexpr int kHurtPose = 6;  // the form's AnimState while hurt

// Whether the monk is attacking: read by name, so this holds for whatever
// behaviour the room's "Boss" carries under that name.
bool bossAttacking(GameObject& boss) {
    Behaviour* monk = boss.behaviour("bossMonkBehavior");
    if (!monk) return false;
    const FieldInfo* f = monk->type().field("onAttack");
    if (!f) return false;
    Json v = f->write(*monk);
    return v.is_boolean() && v.get<bool>();
}

}  // namespace

void DamageBehavior::declare(TypeBuilder<DamageBehavior>& t) {
    using D = DamageBehavior;
    t.field("variables", &D::variables)
        .field("pool", &D::pool)
        .field("damageEffect", &D::damageEffect)
        .field("hit", &D::hit)
        .field("timer", &D::timer)
        .field("delayTime", &D::delayTime)
        .field("jumpVelocity_x", &D::jumpVelocity_x)
        .field("jumpVelocity_y", &D::jumpVelocity_y)
        .field("scull", &D::scull)
        .field("bodyParts", &D::bodyParts)
        .field("boss_vulnerable", &D::boss_vulnerable)
        .field("blood", &D::blood)
        .field("animator", &D::animator);
    t.op("destroyHero", &D::destroyHero);
}

gameOverBehavior* DamageBehavior::gameOver() {
    if (!canvas_ || !canvas_->activeInHierarchy()) canvas_ = find("Canvas");
    return canvas_ ? canvas_->get<gameOverBehavior>() : nullptr;
}

void DamageBehavior::onTriggerEnter(GameObject& other) {
    if (other.tag == "Enemy" || (other.tag == "Boss" && boss_vulnerable)) hit = true;
}

void DamageBehavior::onTriggerExit(GameObject& other) {
    if (other.tag == "Enemy" || other.tag == "Boss") hit = false;
}

void DamageBehavior::onCollisionEnter(const Collision& contact) {
    if (!contact.other || contact.other->tag != "Enemy") return;
    // A body pressed against the form counts once: the contact is let go
    // after a moment, and only a new collision counts again.
    hit = true;
    startSequence(releaseCollision());
}

Sequence DamageBehavior::releaseCollision() {
    co_await wait(0.2);
    hit = false;
}

void DamageBehavior::takeDamage() {
    if (SelfDamageEffectBehavior* flash = damageEffect ? damageEffect->get<SelfDamageEffectBehavior>() : nullptr)
        flash->showDamageEffect();
    if (ObjectPool* p = livePool(pool)) p->createBloodDebris(&object());
    if (auto* body = object().get<Rigidbody2D>()) body->setVelocity({jumpVelocity_x, jumpVelocity_y});
    GameObject* animated = animator ? animator.get() : &object();
    if (Animator* a = animated->get<Animator>()) a->setInt("AnimState", kHurtPose);
    // Last: at the last half heart this ends the form.
    if (HeroVariables* hv = heroVariables(variables)) hv->decreaseLifes();
}

void DamageBehavior::update() {
    if (!heroVariables(variables)) variables = find("HeroVariables");
    if (!livePool(pool)) pool = find("ObjectPool");
    gameOverBehavior* screen = gameOver();

    if (timer > 0) {
        // The moment of damage is the tick after the contact began.
        if (timer == delayTime && livePool(pool)) {
            takeDamage();
            if (!object().activeInHierarchy()) return;  // that was the last half heart
        }
        if (!(screen && screen->map_active)) timer -= 1;
    }
    if (hit && timer == 0) timer = delayTime;
    if (timer == 0)
        if (SelfDamageEffectBehavior* flash = damageEffect ? damageEffect->get<SelfDamageEffectBehavior>() : nullptr)
            flash->hideDamageEffect();

    // The monk's room: the boss hurts while it attacks. The room is asked
    // first, so other rooms never look for a boss.
    if (!level_) level_ = find("LevelDetails");
    LevelDetails* level = level_ ? level_->get<LevelDetails>() : nullptr;
    if (level && level->currentSceneName == "scene_boss_monk")
        if (GameObject* boss = find("Boss")) boss_vulnerable = bossAttacking(*boss);
}

void DamageBehavior::throwCopies(const PrefabRef& tmpl, int count, Vec3 at, int sideFrom, int sideTo) {
    if (!tmpl) return;
    Random& rnd = engine().random();
    for (int i = 0; i < count; ++i) {
        GameObject* copy = engine().scene().spawn(*tmpl.get(), at);
        if (!copy) return;
        copy->setRotation(0);
        float side = float(rnd.range(sideFrom, sideTo));
        float up = float(rnd.range(5000, 9999));
        if (auto* body = copy->get<Rigidbody2D>()) {
            body->addForce({side, 0});
            body->addForce({0, up});
        }
    }
}

void DamageBehavior::destroyHero() {
    if (!hasEngine()) return;
    if (!livePool(pool)) pool = find("ObjectPool");
    ObjectPool* p = livePool(pool);
    if (!p) return;
    p->createExplosion(&object());

    Vec3 at = object().position();
    at.y += 16;
    Random& rnd = engine().random();
    throwCopies(bodyParts, rnd.range(5, 9), at, -5000, 4999);
    throwCopies(blood, rnd.range(8, 15), at, -5000, 4999);
    throwCopies(scull, 1, at, -3000, 2999);

    object().setActive(false);
    if (gameOverBehavior* screen = gameOver()) screen->hideAllJustLeaveGameOver();
    Prefs& prefs = engine().prefs();
    prefs.setInt("death", prefs.getInt("death") + 1);
}

}  // namespace ew::game
