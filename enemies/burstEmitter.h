#pragma once
// What the flame-thrower and the gutter share: after a first delay, a wait
// before each burst, then shots from the pool at `target` one interval apart
// while `ammount` lasts; 2 s after the burst began the count is refilled and
// the next wait begins. A shot chain ends only at the first link that finds
// the count at 0, so a chain still running at the refill runs on. Without a
// pool the rhythm goes on and nothing is fired.
#include <cstdint>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class ObjectPool;

class burstEmitter : public Behaviour {
public:
    static void declare(TypeBuilder<burstEmitter>& t);

    static constexpr double kBurst = 2.0;  // seconds from a burst's start to the refill

    ObjectRef variables;          // "HeroVariables"
    ObjectRef pool;               // "ObjectPool"
    ObjectRef target;             // where the shots appear
    int32_t ammount = 0;          // shots left in this burst
    int32_t default_ammount = 0;  // shots per burst
    ObjectRef effect;             // shown with bursts or shots
    ObjectRef audio;
    ClipRef sound;
    int32_t start_time = 0;       // seconds before the first wait, drawn on start
    bool fx = false;              // sound effects on

    void playSound();

    void onStart() override;
    void update() override;

protected:
    struct Rhythm {
        int firstMin, firstMax;  // the first delay, whole seconds
        double arming;           // the wait before each burst
        double interval;         // between two shots
    };
    virtual Rhythm rhythm() const = 0;
    virtual void burstStarts() {}
    virtual void burstEnds() {}
    virtual void fire(ObjectPool& p) = 0;

private:
    Sequence delay();
    Sequence arming();
    Sequence link();
    Sequence burstEnd();
    void findShared();
};

}  // namespace ew::game
