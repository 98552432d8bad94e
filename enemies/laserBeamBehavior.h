#pragma once
// A laser beam across a passage: 2 or 3 s after the room starts it comes on,
// and from then on it burns for 3 s and is dark for 3 s, in turn. The beam
// object (tagged "Enemy") is what hurts; the glows at both ends are shown
// with the first beam and stay.
#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class laserBeamBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<laserBeamBehavior>& t);

    static constexpr double kOn = 3.0, kOff = 3.0;  // seconds

    ObjectRef variables;     // "HeroVariables"
    bool fx = false;         // sound effects on
    ObjectRef beam;          // the harmful beam
    ObjectRef effectFirst;   // the glow at one end
    ObjectRef effectSecond;  // the glow at the other
    float speed = 0;         // kept for the room data; the beam does not move
    ObjectRef audio;
    ClipRef sound;

    void soundBeam();

    void onStart() override;
    void update() override;

private:
    Sequence cycle();
};

}  // namespace ew::game
