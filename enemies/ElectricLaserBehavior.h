#pragma once
// The electric beam that the skull boss sends along the floor. It travels
// toward its `target` marker (a child ahead of it, so it keeps going the way
// it faces) and turns back beyond the world points `negBreak` (left) and
// `posBreak` (right). `activateBeam` fires it once: 3 s of warning, 2 s of
// beam, then the whole object hides until the boss shows it again.
#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class ElectricLaserBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<ElectricLaserBehavior>& t);

    static constexpr double kWarning = 3.0, kBurn = 2.0;  // seconds

    ObjectRef variables;  // "HeroVariables"
    bool fx = false;      // sound effects on, read on start
    ObjectRef beam;       // the harmful beam
    ObjectRef negBreak;   // left turning point
    ObjectRef posBreak;   // right turning point
    ObjectRef target;     // the marker it moves toward
    float speed = 20;     // units per second
    ObjectRef audio;
    ClipRef sound;

    void activateBeam();

    void onStart() override;
    void update() override;

private:
    Sequence fire();
};

}  // namespace ew::game
