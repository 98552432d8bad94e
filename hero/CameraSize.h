#pragma once
// A room's wanted camera size, on the object "CameraSize". Room data (a
// trigger or a button) may change it while the room runs.
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew::game {

class CameraSize : public Behaviour {
public:
    static void declare(TypeBuilder<CameraSize>& t);

    float size = 0;        // half the visible height, world units
    bool setSize = false;  // the room wants this size

    void SetCameraSize(float newSize) {
        setSize = true;
        size = newSize;
    }
};

}  // namespace ew::game
