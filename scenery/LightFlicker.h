#pragma once
// The slow breathing of firelight: the brightness of the object's glow (the
// alpha of its SpriteRenderer) wavers about the value it was given, by up to
// `amount` of it, in a few slow waves that never line up, so that two torches
// side by side do not pulse together (each starts at a phase taken from its
// place). The brightness moves in steps of 1/32, so a glow shows only a few
// distinct tints however long it burns.
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew::game {

class LightFlicker : public Behaviour {
public:
    static void declare(TypeBuilder<LightFlicker>& t);

    float amount = 0.18f;  // the most the brightness drops, as a fraction of its own
    float rate = 1.f;      // how fast it wavers: 1 is a torch; candles a little quicker

    void onStart() override;
    void update() override;

private:
    float base_ = 1, phase_ = 0, time_ = 0;
};

}  // namespace ew::game
