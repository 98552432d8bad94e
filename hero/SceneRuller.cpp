#include "hero/SceneRuller.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace ew::game {

void SceneRuller::declare(TypeBuilder<SceneRuller>& b) {
    using S = SceneRuller;
    b.field("target", &S::target)
        .field("t", &S::t)
        .field("minX", &S::minX)
        .field("maxX", &S::maxX)
        .field("minY", &S::minY)
        .field("maxY", &S::maxY)
        .field("onlyX", &S::onlyX)
        .field("onlyY", &S::onlyY)
        .field("botchXY", &S::botchXY)
        .field("deploy", &S::deploy);
}

namespace {
// Pinned to a bound when past it, on the target when strictly inside, and
// left alone when exactly on a bound.
float keepInside(float own, float want, float lo, float hi) {
    if (want < lo) return lo;
    if (want > hi) return hi;
    if (want > lo && want < hi) return want;
    return own;
}
}  // namespace

// Rooms give the rectangle for a 16:9 screen: at its sides the view meets
// the side walls and shows the doors in them. A narrower screen (down to 4:3)
// shows less on either side, so its centre may go further out by what it
// lacks, and the view still reaches the walls and doors a 16:9 screen sees.
// A wider screen keeps the rectangle (the rooms' stone reaches past their
// walls for it), and so does a centre held at one point (an arena seen whole).
float SceneRuller::narrowScreenReach() const {
    const Camera* cam = object().get<Camera>();
    if (!cam || !cam->orthographic || !(minX < maxX)) return 0;
    const float reach = cam->orthographicSize * (16.f / 9.f - cam->aspect());
    return reach > 0.01f ? reach : 0;  // a 16:9 screen's rounding is no narrower
}

void SceneRuller::placeCamera() {
    if (!target) return;
    if (!t) t = target;
    const Vec2 want = t->drawnPosition();
    Vec3 p = object().position();
    // A shake of the camera (a block breaking) is laid over where it follows to.
    Camera* cam = object().get<Camera>();
    const Vec2 shaken = cam ? cam->shakeApplied() : Vec2{};
    const float reach = narrowScreenReach();
    p.x = keepInside(p.x - shaken.x, want.x, minX - reach, maxX + reach);
    p.y = keepInside(p.y - shaken.y, want.y, minY, maxY);
    if (cam) {
        const Vec2 s = cam->shakeStep(deltaTime());
        p.x += s.x;
        p.y += s.y;
    }
    object().setPosition(p);
}

}  // namespace ew::game
