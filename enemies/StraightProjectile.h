#pragma once
// What the four straight-flying projectiles share: the hero's fireball, the
// archer's arrow, the flame and the water drop. Each flies toward its `target`
// marker (a child ahead of it, so it keeps flying forward and turns with the
// shooter's facing), counts its life in physics ticks and goes back to the pool
// when the life is over or when it strikes a tag it ends on.
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class ObjectPool;

class StraightProjectile : public Behaviour {
public:
    static void declare(TypeBuilder<StraightProjectile>& t);

    ObjectRef myBody;          // the object with the projectile's own body (moved by position)
    ObjectRef target;          // the marker it flies toward
    int32_t speed = 240;       // units per second; negative flies away from the marker
    float lifeCicle = 0.3f;    // seconds
    ObjectRef pool;            // "ObjectPool"
    float timeElapsed = 0;     // seconds since it was taken
    bool disabled = false;     // the life timer gave it back

    // Called by the pool on every reuse, before the object is shown again.
    void resetProjectile();

    void fixedUpdate() override;
    void onTriggerEnter(GameObject& other) override;

protected:
    void setUp();
    ObjectPool* poolBehaviour() const;
    // The tags that end the flight on contact.
    virtual bool endsOn(const std::string& tag) const = 0;
    // Hands the object back through the kind's own give-back.
    virtual void giveBack(ObjectPool& p) = 0;

private:
    void end();
};

}  // namespace ew::game
