/*
 * Dims a sprite from the alpha it had at start, by a sum of sines over a clock of its own.
 */
#include "scenery/LightFlicker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/sprite.h"

namespace ew::game {

void LightFlicker::declare(TypeBuilder<LightFlicker>& t) {
    t.field("amount", &LightFlicker::amount).field("rate", &LightFlicker::rate);
}

void LightFlicker::onStart() {
    if (auto* sr = object().get<SpriteRenderer>()) base_ = sr->color.a;
    Vec2 p = object().position().xy();
    phase_ = std::fmod(std::fabs(p.x * 0.37f + p.y * 0.11f), 6.2832f);
}

void LightFlicker::update() {
    auto* sr = object().get<SpriteRenderer>();
    if (!sr) return;
    // Adding up scaled time lets `rate` change without a jump in the wave.
    time_ += deltaTime() * rate;
    float t = time_ + phase_;
    // Three slow waves of unrelated periods, summed into 0..1.
    float w = 0.5f + 0.25f * std::sin(t * 2.1f) + 0.15f * std::sin(t * 5.3f + 1.7f) + 0.1f * std::sin(t * 9.7f + 0.4f);
    // With base 1 and amount 0.18, w = 1 gives 0.82, stored as 26/32.
    float a = base_ * (1 - std::clamp(amount, 0.f, 1.f) * std::clamp(w, 0.f, 1.f));
    sr->color.a = std::round(a * 32) / 32;
}

}  // namespace ew::game
