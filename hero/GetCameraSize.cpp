/*
 * Copies the size the room wants onto an orthographic camera, at start and again on every frame.
 */
#include "hero/GetCameraSize.h"

#include "hero/CameraSize.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace ew::game {

void GetCameraSize::declare(TypeBuilder<GetCameraSize>& t) {
    t.field("cameraSize", &GetCameraSize::cameraSize);
}

void GetCameraSize::apply() {
    cameraSize = find("CameraSize");
    auto* cam = object().get<Camera>();
    if (!cam || !cam->orthographic || !cameraSize) return;
    // Without setSize the camera keeps the size it has.
    if (auto* wanted = cameraSize->get<CameraSize>(); wanted && wanted->setSize) cam->orthographicSize = wanted->size;
}

}  // namespace ew::game
