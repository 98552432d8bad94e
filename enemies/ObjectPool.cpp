/*
 * Lends out short-lived objects and takes them back for reuse. The create methods go through
 * take(), which wakes the longest parked object of a kind or spawns a copy of its template; the
 * disable methods go through giveBack(), which parks it again. A Kind selects the template, the
 * list and the log name through three small switches. An object sent out is in no list, so the
 * pool knows of it again only once it is handed back.
 */
#include "enemies/ObjectPool.h"

#include <algorithm>

#include "enemies/BloodBehavior.h"
#include "enemies/StraightProjectile.h"
#include "enemies/sphereBehavior.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace ew::game {

void ObjectPool::declare(TypeBuilder<ObjectPool>& t) {
    using P = ObjectPool;
    t.field("blood", &P::blood)
        .field("bloodPool", &P::bloodPool)
        .field("explosion", &P::explosion)
        .field("explosionPool", &P::explosionPool)
        .field("arrow", &P::arrow)
        .field("arrowEffectPool", &P::arrowEffectPool)
        .field("arrowEffect", &P::arrowEffect)
        .field("arrowPool", &P::arrowPool)
        .field("flame", &P::flame)
        .field("flamePool", &P::flamePool)
        .field("water", &P::water)
        .field("waterPool", &P::waterPool)
        .field("sphere", &P::sphere)
        .field("spherePool", &P::spherePool)
        .field("fireball", &P::fireball)
        .field("fireballPool", &P::fireballPool);
    // The takes and give-backs pass objects, so code calls them directly; the
    // hit effect's animation reaches disableArrowEffect through AnimationBreaker.
}

// Fireball and KindCount leave the switch and share the last return, so there is a reference to
// return for each value. listOf() and nameOf() are built the same way, and a new kind needs a case
// in all three.
PrefabRef& ObjectPool::templateOf(Kind kind) {
    switch (kind) {
    case Blood: return blood;
    case Explosion: return explosion;
    case Arrow: return arrow;
    case ArrowEffect: return arrowEffect;
    case Flame: return flame;
    case Water: return water;
    case Sphere: return sphere;
    case Fireball: break;
    case KindCount: break;
    }
    return fireball;
}

std::vector<ObjectRef>& ObjectPool::listOf(Kind kind) {
    switch (kind) {
    case Blood: return bloodPool;
    case Explosion: return explosionPool;
    // The header declares arrowEffectPool next to `arrow`; the pairing that counts is this one.
    case Arrow: return arrowPool;
    case ArrowEffect: return arrowEffectPool;
    case Flame: return flamePool;
    case Water: return waterPool;
    case Sphere: return spherePool;
    case Fireball: break;
    case KindCount: break;
    }
    return fireballPool;
}

const char* ObjectPool::nameOf(Kind kind) {
    switch (kind) {
    case Blood: return "blood";
    case Explosion: return "explosion";
    case Arrow: return "arrow";
    case ArrowEffect: return "arrowEffect";
    case Flame: return "flame";
    case Water: return "water";
    case Sphere: return "sphere";
    case Fireball: break;
    case KindCount: break;
    }
    return "fireball";
}

void ObjectPool::complainOnce(Kind kind, const std::string& what) {
    // The low 8 bits stand for a missing template, the next 8 for another fault of the same kind.
    // Sphere is 6, so it uses bit 6 for the first and bit 14 for the second.
    uint32_t bit = uint32_t(1) << (kind + (what.empty() ? 0 : KindCount));
    if (complained_ & bit) return;
    complained_ |= bit;
    if (!hasEngine()) return;
    if (what.empty())
        engine().log().error("ObjectPool \"" + object().path() + "\": ObjectPool." + nameOf(kind) +
                             ": no template set, nothing sent out");
    else
        engine().log().error("ObjectPool \"" + object().path() + "\": ObjectPool." + nameOf(kind) + ": " + what);
}

// Returns an active object at `pos`, or nullptr without a position, an engine or a template, or
// when the spawn fails. Callers have to allow for nullptr.
GameObject* ObjectPool::take(Kind kind, GameObject* pos, GameObject* self) {
    if (!pos || !hasEngine()) return nullptr;
    // Mirrored kinds copy the shooter's scale to fly the way it faces. Water is a straight
    // projectile too, but has no shooter to copy from.
    const bool mirrored = kind == Arrow || kind == Flame || kind == Fireball;
    const bool straight = mirrored || kind == Water;
    std::vector<ObjectRef>& list = listOf(kind);
    // Entries destroyed by someone else since they were parked are dropped.
    while (!list.empty() && !list.front()) list.erase(list.begin());
    Vec3 at = pos->position();

    if (list.empty()) {
        PrefabRef& tmpl = templateOf(kind);
        if (!tmpl) {
            complainOnce(kind, {});
            return nullptr;
        }
        // A fresh copy skips the resets further down, which are for objects that have already
        // lived once.
        GameObject* copy = engine().scene().spawn(*tmpl.get(), at, &object());
        if (!copy) return nullptr;
        copy->setRotation(0);
        if (mirrored && self) copy->localScale = self->localScale;
        return copy;
    }

    GameObject* obj = list.front().get();
    // A reused object still has the place, scale and progress of its last flight, so position,
    // projectile state and scale are renewed while it is inactive, before it shows. Blood and
    // spheres restart their life after being switched on.
    obj->setPosition(at);
    if (straight)
        if (auto* p = obj->get<StraightProjectile>()) p->resetProjectile();
    if (mirrored && self) obj->localScale = self->localScale;
    obj->setActive(true);
    if (kind == Blood)
        if (auto* b = obj->get<BloodBehavior>()) b->restartLifeCicle();
    if (kind == Sphere)
        if (auto* s = obj->get<sphereBehavior>()) s->restartLifeCicle();
    list.erase(list.begin());
    return obj;
}

// Ignores nullptr, so the result of take() can be passed straight in. An object without a body
// stays out, unthrown, and the fault is logged once.
void ObjectPool::push(GameObject* obj, float fx, float fy, Kind kind) {
    if (!obj) return;
    auto* body = obj->get<Rigidbody2D>();
    if (!body) {
        complainOnce(kind, "the template has no Rigidbody2D to throw");
        return;
    }
    body->addForce({fx, 0});
    body->addForce({0, fy});
}

GameObject* ObjectPool::createBloodDebris(GameObject* pos) {
    if (!pos || !hasEngine()) return nullptr;
    Random& rnd = engine().random();
    int count = rnd.range(3, 5);
    GameObject* last = nullptr;
    // Stops at the first failed take, since a missing template would fail for each further drop as
    // well. If none came out, the result is nullptr.
    for (int i = 0; i < count; ++i) {
        GameObject* drop = take(Blood, pos, nullptr);
        if (!drop) break;
        // The sideways force may point either way, while the vertical one is at least 5000, so
        // each drop is thrown upwards.
        float fx = float(rnd.range(-2000, 1999));
        float fy = float(rnd.range(5000, 9999));
        push(drop, fx, fy, Blood);
        last = drop;
    }
    return last;
}

GameObject* ObjectPool::createExplosion(GameObject* pos) { return take(Explosion, pos, nullptr); }

GameObject* ObjectPool::createArrowProjectile(GameObject* pos, GameObject* self) { return take(Arrow, pos, self); }

GameObject* ObjectPool::createFlameProjectile(GameObject* pos, GameObject* self) { return take(Flame, pos, self); }

GameObject* ObjectPool::createWaterProjectile(GameObject* pos) { return take(Water, pos, nullptr); }

GameObject* ObjectPool::createSphereProjectile(GameObject* pos) {
    // The first sphere has left the list before the second take, so the two are different objects.
    // They get the same upward force and opposite sideways ones; the left one is returned.
    GameObject* right = take(Sphere, pos, nullptr);
    push(right, 3500, 7500, Sphere);
    GameObject* left = take(Sphere, pos, nullptr);
    push(left, -3500, 7500, Sphere);
    return left;
}

GameObject* ObjectPool::createFireballProjectile(GameObject* pos, GameObject* self) {
    return take(Fireball, pos, self);
}

// Parks the object at the end of its kind's list, while take() serves from the front: with A and
// then B parked, A goes out first. Null and destroyed objects are ignored.
void ObjectPool::giveBack(Kind kind, GameObject* target) {
    if (!target || target->destroyed()) return;
    std::vector<ObjectRef>& list = listOf(kind);
    // A fireball that strikes an enemy is given back twice in one step, by
    // itself and by the enemy: the second time it is already parked.
    if (std::find(list.begin(), list.end(), ObjectRef(target)) != list.end()) return;
    // The effect is placed before the object is parked, at the spot where it ended. ArrowEffect is
    // not among these kinds, so giving back an effect does not produce another one.
    if ((kind == Arrow || kind == Sphere || kind == Fireball) && hasEngine()) {
        std::vector<ObjectRef>& effects = arrowEffectPool;
        while (!effects.empty() && !effects.front()) effects.erase(effects.begin());
        Vec3 at = target->position();
        if (effects.empty()) {
            if (arrowEffect) {
                if (GameObject* fx = engine().scene().spawn(*arrowEffect.get(), at, &object())) fx->setRotation(0);
            } else {
                // A missing effect template costs only the effect; the projectile is still parked
                // below.
                complainOnce(ArrowEffect, {});
            }
        } else {
            GameObject* fx = effects.front().get();
            // The effect leaves its list as it goes out; otherwise the duplicate test above would
            // refuse it on its return, and it would stay active.
            effects.erase(effects.begin());
            fx->setPosition(at);
            fx->setActive(true);
        }
    }
    // Whatever is in a list must be inactive, because take() hands out the first entry without
    // asking whether it is in use.
    target->setActive(false);
    list.push_back(target);
}

// Also gives nullptr when the object exists but carries no ObjectPool.
ObjectPool* livePool(const ObjectRef& ref) {
    GameObject* o = ref.get();
    return o && !o->destroyed() ? o->get<ObjectPool>() : nullptr;
}

// The caller names the kind by its choice of method, and nothing compares it with the object: the
// wrong method would park it in another kind's list, and a later take would send it out as that
// kind.
void ObjectPool::disableBloodDebris(GameObject* target) { giveBack(Blood, target); }
void ObjectPool::disableExplosionDebris(GameObject* target) { giveBack(Explosion, target); }
void ObjectPool::disableArrow(GameObject* target) { giveBack(Arrow, target); }
void ObjectPool::disableArrowEffect(GameObject* target) { giveBack(ArrowEffect, target); }
void ObjectPool::disableWater(GameObject* target) { giveBack(Water, target); }
void ObjectPool::disableFlameProjectile(GameObject* target) { giveBack(Flame, target); }
void ObjectPool::disableSphereProjectile(GameObject* target) { giveBack(Sphere, target); }
void ObjectPool::disableFireball(GameObject* target) { giveBack(Fireball, target); }

}  // namespace ew::game
