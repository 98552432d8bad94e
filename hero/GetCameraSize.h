#pragma once
// On a camera: takes the size the room's "CameraSize" object asks for.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class GetCameraSize : public Behaviour {
public:
    static void declare(TypeBuilder<GetCameraSize>& t);

    ObjectRef cameraSize;  // the object "CameraSize", looked up every frame

    void onStart() override { apply(); }
    void update() override { apply(); }

private:
    void apply();
};

}  // namespace ew::game
