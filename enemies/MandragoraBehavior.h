#pragma once
// The mandragora stays rooted and, 1 to 3 s after it starts and then every
// 8 s, throws out a pair of bouncing spheres from the pool at `target`, one to
// each side.
#include <cstdint>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class MandragoraBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<MandragoraBehavior>& t);

    static constexpr double kPeriod = 8.0;  // seconds between two volleys

    ObjectRef variables;     // "HeroVariables"
    ObjectRef pool;          // "ObjectPool"
    ObjectRef target;        // where the spheres appear
    ObjectRef effect;        // shown at each volley
    ObjectRef audio;
    ClipRef sound;
    int32_t start_time = 0;  // seconds before the first wait, drawn on start (1 to 3)
    bool fx = false;

    void playSound();

    void onStart() override;
    void update() override;

private:
    Sequence delay();
    Sequence volleys();
    void findShared();
};

}  // namespace ew::game
