/*
 * Scrolls a picture by moving its texture offset a little each frame. update() overwrites the
 * renderer's offset from the fields, so onStart() first copies the offset found there.
 */
#include "scenery/AnimStarfield.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"

namespace ew::game {

namespace {

// The picture wraps, so only the fraction counts; keeping it small keeps it exact in long sessions.
float wrap(float v) { return v - std::floor(v); }

}  // namespace

void AnimStarfield::declare(TypeBuilder<AnimStarfield>& t) {
    using A = AnimStarfield;
    t.field("speed_x", &A::speed_x)
        .field("speed_y", &A::speed_y)
        .field("offset_x", &A::offset_x)
        .field("offset_y", &A::offset_y)
        .field("material", &A::material);
}

// Looked up on each call and not kept, so update() does nothing while there is no renderer.
SpriteRenderer* AnimStarfield::renderer() const { return material ? material->get<SpriteRenderer>() : nullptr; }

void AnimStarfield::onStart() {
    if (!material) material = &object();
    SpriteRenderer* sr = renderer();
    if (!sr) {
        engine().log().error(object().path() + ": AnimStarfield: no SpriteRenderer to scroll");
        return;
    }
    offset_x = sr->textureOffset.x;
    offset_y = sr->textureOffset.y;
}

void AnimStarfield::update() {
    SpriteRenderer* sr = renderer();
    if (!sr) return;
    // Passing 1 starts over, 0.95 + 0.1 giving 0.05, and a negative speed works too, as -0.25
    // wraps to 0.75.
    offset_x = wrap(offset_x + speed_x * deltaTime());
    offset_y = wrap(offset_y + speed_y * deltaTime());
    sr->textureOffset = {offset_x, offset_y};
}

}  // namespace ew::game
