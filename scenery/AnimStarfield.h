#pragma once
// A star field (or any picture) that scrolls inside its own rectangle: each
// frame the texture offset of its SpriteRenderer moves by (`speed_x`,
// `speed_y`) a second, and the picture wraps around. On start it reads the
// offset the picture was given, so the scroll goes on from there.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew {
class SpriteRenderer;
}  // namespace ew

namespace ew::game {

class AnimStarfield : public Behaviour {
public:
    static void declare(TypeBuilder<AnimStarfield>& t);

    float speed_x = 0, speed_y = 0;    // picture widths and heights per second
    float offset_x = 0, offset_y = 0;  // the texture offset now, kept within 0..1
    ObjectRef material;                // the object whose SpriteRenderer scrolls; the own one on start

    void onStart() override;
    void update() override;

private:
    SpriteRenderer* renderer() const;
};

}  // namespace ew::game
