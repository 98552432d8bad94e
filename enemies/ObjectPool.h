#pragma once
// The room's pool of short-lived combat objects: blood drops, death explosions,
// arrows, flames, water drops, bouncing spheres, the hero's fireballs and the
// small hit effect left where a projectile ended. One object named
// "ObjectPool" per room carries it; shooters, bleeders and exploders find it
// by that name, and the pooled behaviours give their object back when its life
// ends.
//
// Each list holds parked (inactive) objects, each at most once. A take uses the
// first one, so objects come back oldest-returned first; an empty list makes a
// new copy of the kind's template as a child of the pool. Lists never shrink
// and nothing is destroyed: each kind grows to the most ever alive at once.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class ObjectPool : public Behaviour {
public:
    static void declare(TypeBuilder<ObjectPool>& t);

    // Templates (prefabs or objects of the room) and their parked copies.
    PrefabRef blood;                         // BloodBehavior and a dynamic body
    std::vector<ObjectRef> bloodPool;
    PrefabRef explosion;                     // debrisBehavior
    std::vector<ObjectRef> explosionPool;
    PrefabRef arrow;                         // BulletBehavior
    std::vector<ObjectRef> arrowEffectPool;
    PrefabRef arrowEffect;                   // the hit effect; its animation gives it back
    std::vector<ObjectRef> arrowPool;
    PrefabRef flame;                         // FlameProjectileBehavior
    std::vector<ObjectRef> flamePool;
    PrefabRef water;                         // waterProjectileBehavior
    std::vector<ObjectRef> waterPool;
    PrefabRef sphere;                        // sphereBehavior and a dynamic body
    std::vector<ObjectRef> spherePool;
    PrefabRef fireball;                      // FireballBehavior
    std::vector<ObjectRef> fireballPool;

    // Takes. `pos` gives the spawn point (its world position); `self` is the
    // shooter, whose local scale the projectile copies so it flies the way the
    // shooter faces. Each returns the object sent out (the last one for the
    // kinds that send several), or nullptr when the kind has no template.
    GameObject* createBloodDebris(GameObject* pos);       // 3 to 5 drops, thrown up and sideways
    GameObject* createExplosion(GameObject* pos);
    GameObject* createArrowProjectile(GameObject* pos, GameObject* self);
    GameObject* createFlameProjectile(GameObject* pos, GameObject* self);
    GameObject* createWaterProjectile(GameObject* pos);
    GameObject* createSphereProjectile(GameObject* pos);  // two, one thrown right and one left
    GameObject* createFireballProjectile(GameObject* pos, GameObject* self);

    // Give-backs. Arrows, spheres and fireballs leave a hit effect where they
    // stood. Giving back an object that is already parked changes nothing.
    void disableBloodDebris(GameObject* target);
    void disableExplosionDebris(GameObject* target);
    void disableArrow(GameObject* target);
    void disableArrowEffect(GameObject* target);
    void disableWater(GameObject* target);
    void disableFlameProjectile(GameObject* target);
    void disableSphereProjectile(GameObject* target);
    void disableFireball(GameObject* target);

private:
    enum Kind : uint8_t { Blood, Explosion, Arrow, ArrowEffect, Flame, Water, Sphere, Fireball, KindCount };
    GameObject* take(Kind kind, GameObject* pos, GameObject* self);
    void giveBack(Kind kind, GameObject* target);
    void push(GameObject* obj, float fx, float fy, Kind kind);
    PrefabRef& templateOf(Kind kind);
    std::vector<ObjectRef>& listOf(Kind kind);
    static const char* nameOf(Kind kind);
    void complainOnce(Kind kind, const std::string& what);

    uint32_t complained_ = 0;  // one log line per kind and fault
};

// The pool behind a reference, or nullptr when there is none or it is going
// (destroyed this frame): callers then destroy their object instead.
ObjectPool* livePool(const ObjectRef& ref);

}  // namespace ew::game
