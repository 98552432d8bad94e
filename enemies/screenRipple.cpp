/*
 * Converts a world point to viewport coordinates for the ripple; the effect and the view come from
 * separate lookups, so both are checked first.
 */
#include "enemies/screenRipple.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace ew::game {

void emitScreenRipple(Engine& engine, Vec2 world) {
    GameObject* cam = engine.scene().find("Main Camera");
    auto* ripple = cam ? cam->get<RippleEffect>() : nullptr;
    Camera* view = mainCamera(engine);
    if (!ripple || !view) return;
    ripple->emit(view->worldToViewport(world));
}

}  // namespace ew::game
