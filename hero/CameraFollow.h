#pragma once
// Trails the player form in play on whole-unit positions: sideways at up to
// 100 units per second, up and down only once the player leaves a band of
// 40 units around it. On the first frame of a room it jumps straight onto
// the player.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class CameraFollow : public Behaviour {
public:
    static void declare(TypeBuilder<CameraFollow>& t);

    // How far the player may stray up or down before the camera follows, and
    // how fast the camera closes in.
    static constexpr float kBand = 40.f;
    static constexpr float kSpeed = 100.f;
    static constexpr float kDepth = -10.f;

    ObjectRef target;             // the active object tagged "Player"
    ObjectRef t;                  // where its position is read from
    std::string lastSceneName;    // the room the camera was last placed in
    std::string currentSceneName; // unused
    bool reposition = false;      // jump onto the player at the next late tick

    void onStart() override;
    void lateUpdate() override;
};

}  // namespace ew::game
