/*
 * Opens the wanted camera size to room data, as fields and an operation.
 */
#include "hero/CameraSize.h"

namespace ew::game {

void CameraSize::declare(TypeBuilder<CameraSize>& t) {
    t.field("size", &CameraSize::size).field("setSize", &CameraSize::setSize);
    t.op("SetCameraSize", &CameraSize::SetCameraSize);
}

}  // namespace ew::game
