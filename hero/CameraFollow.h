#pragma once
// Trails the player form in play on whole-unit positions: sideways at up to
// 100 units per second, up and down only once the player leaves a band of
// 40 units around it. On the first frame of a room it jumps straight onto
// the player.
//
// Two choices of the game's own go with it. It follows the player as he is
// drawn (between physics steps) and takes its place once everything has moved
// in the frame, so the view never lags a frame behind. And, since falls reach
// 500 units per second against the camera's 100, it never lets the player
// leave the middle half of the view (half the view's width and height around
// its centre): beyond that it keeps up with him at once.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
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
    // The player stays within this part of the view's half-width and half-height.
    static constexpr float kInner = 0.5f;

    ObjectRef target;             // the active object tagged "Player"
    ObjectRef t;                  // where its position is read from
    std::string lastSceneName;    // the room the camera was last placed in
    std::string currentSceneName; // unused
    bool reposition = false;      // jump onto the player at the next placing

    // How far from the camera's centre the player may be, whole units.
    Vec2 innerHalfView();

    void onStart() override;
    void placeCamera() override;
};

}  // namespace ew::game
