/*
 * Turns the archer toward its foe and shoots on a timer. The firing sequence only sets the
 * animator's state; the arrow itself comes from createProjectile, a registered operation called
 * from outside this class. update keeps the shared references, the facing, fx and the copied death
 * flag current for that call.
 */
#include "enemies/enemyArcherBehavior.h"

#include "enemies/ObjectPool.h"
#include "enemies/effectSound.h"
#include "enemies/standartEnemyBehavior.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "state/HeroVariables.h"

namespace ew::game {

void enemyArcherBehavior::declare(TypeBuilder<enemyArcherBehavior>& t) {
    using A = enemyArcherBehavior;
    t.field("variables", &A::variables)
        .field("pool", &A::pool)
        .field("target", &A::target)
        .field("effect", &A::effect)
        .field("hero", &A::hero)
        .field("cat", &A::cat)
        .field("audio", &A::audio)
        .field("sound", &A::sound)
        .field("animator", &A::animator)
        .field("fx", &A::fx)
        .field("death", &A::death);
    t.op("createProjectile", &A::createProjectile).op("playSound", &A::playSound);
}

// The flag is copied in onStart and at the end of each update, so createProjectile sees the value
// of the latest copy.
void enemyArcherBehavior::copyDeath() {
    if (auto* e = object().get<standartEnemyBehavior>()) death = e->dead;
}

void enemyArcherBehavior::onStart() {
    if (!variables) variables = find("HeroVariables");
    if (HeroVariables* hv = heroVariables(variables)) fx = hv->fxActive;
    if (!pool) pool = find("ObjectPool");
    copyDeath();
    if (!animator)
        if (auto* a = object().getInChildren<Animator>()) animator = &a->object();
    startSequence(firing());
}

// The loop does not look at death: the animation state is still set for a dead archer, and
// createProjectile is what holds the arrow back.
Sequence enemyArcherBehavior::firing() {
    for (;;) {
        co_await wait(kPeriod);
        if (Animator* a = animator ? animator->get<Animator>() : nullptr) a->setInt("AnimState", 2);
    }
}

void enemyArcherBehavior::createProjectile() {
    ObjectPool* p = livePool(pool);
    if (!p || death) return;
    if (effect) effect->setActive(true);
    p->createArrowProjectile(target.get(), &object());
    if (fx) playSound();
}

void enemyArcherBehavior::playSound() { playClip(audio.get(), sound); }

void enemyArcherBehavior::face(const ObjectRef& form) {
    // A missing or inactive form leaves the facing alone, as does one at exactly the same x.
    if (!form || !form->activeInHierarchy()) return;
    const float fx_ = form->position().x, mine = object().position().x;
    if (fx_ < mine) object().localScale = {-1, 1, 1};
    else if (fx_ > mine) object().localScale = {1, 1, 1};
}

void enemyArcherBehavior::update() {
    // After a failed read the reference is looked up again, and fx follows in the next update.
    if (HeroVariables* hv = heroVariables(variables)) fx = hv->fxActive;
    else variables = find("HeroVariables");
    if (!pool) pool = find("ObjectPool");
    if (!hero) hero = find("Hero");
    face(hero);
    if (!cat) cat = find("Cat");
    // This must follow face(hero), because the last call wins: with the archer at x 100, an active
    // hero at 80 sets scale x to -1, then an active cat at 120 sets it to 1.
    face(cat);
    copyDeath();
}

}  // namespace ew::game
