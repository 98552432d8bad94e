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

void SceneRuller::placeCamera() {
    if (!target) return;
    if (!t) t = target;
    const Vec2 want = t->drawnPosition();
    Vec3 p = object().position();
    // A shake of the camera (a block breaking) is laid over where it follows to.
    Camera* cam = object().get<Camera>();
    const Vec2 shaken = cam ? cam->shakeApplied() : Vec2{};
    p.x = keepInside(p.x - shaken.x, want.x, minX, maxX);
    p.y = keepInside(p.y - shaken.y, want.y, minY, maxY);
    if (cam) {
        const Vec2 s = cam->shakeStep(deltaTime());
        p.x += s.x;
        p.y += s.y;
    }
    object().setPosition(p);
}

}  // namespace ew::game
