/*
 * Converts between world and viewport space, moves the main camera after a target, and ages screen
 * ripples. In a frame the live rig finds the camera, takes off last frame's shake, works out a
 * goal, eases towards it inside the bounds and lays the new shake on top. Rig and camera share the
 * shake offset and the driven-frame marks, which live on the camera so that they survive a switch
 * from one rig to another.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/services.h"

namespace ew {

void Camera::declare(TypeBuilder<Camera>& t) {
    t.field("orthographicSize", &Camera::orthographicSize);
    t.field("orthographic", &Camera::orthographic);
    t.field("backgroundColor", &Camera::backgroundColor);
}

// Falls back to the default screen size when no engine is running, so the view can still be
// measured then.
float Camera::aspect() const {
    Vec2 s = hasEngine() ? const_cast<Engine&>(engine()).presenter().screenSize()
                         : Vec2{kScreenDefaultWidth, kScreenHeight};
    return s.x / s.y;
}

Vec2 Camera::center() const { return object().position().xy(); }

Vec2 Camera::halfExtents() const { return {orthographicSize * aspect(), orthographicSize}; }

Rect Camera::visibleRect() const {
    Vec2 c = center(), h = halfExtents();
    return {c.x - h.x, c.y - h.y, 2 * h.x, 2 * h.y};
}

// The view spans 0..1 with the camera at 0.5: with a half width of 320, a point 160 to its right
// gives 160 / 640 + 0.5 = 0.75. z becomes the depth relative to the camera, and viewportToWorld
// undoes both.
Vec3 Camera::worldToViewport(Vec3 w) const {
    Vec2 c = center(), h = halfExtents();
    return {(w.x - c.x) / (2 * h.x) + 0.5f, (w.y - c.y) / (2 * h.y) + 0.5f, w.z - object().position().z};
}

Vec3 Camera::viewportToWorld(Vec3 v) const {
    Vec2 c = center(), h = halfExtents();
    return {c.x + (v.x - 0.5f) * 2 * h.x, c.y + (v.y - 0.5f) * 2 * h.y, v.z + object().position().z};
}

Camera* mainCamera(Engine& engine) {
    if (GameObject* o = engine.scene().find("Main Camera"))
        if (auto* c = o->get<Camera>()) return c;
    // Reached when the lookup by name gives no camera. The callback keeps the first enabled one
    // and ignores later hits.
    Camera* first = nullptr;
    engine.scene().forEachBehaviour([&](Behaviour& b) {
        if (!first)
            if (auto* c = dynamic_cast<Camera*>(&b); c && c->enabled) first = c;
    });
    return first;
}

void CameraRig::declare(TypeBuilder<CameraRig>& t) {
    t.field("target", &CameraRig::target);
    t.field("bounds", &CameraRig::bounds);
    t.field("damping", &CameraRig::damping);
    t.field("followSpeed", &CameraRig::followSpeed);
    t.field("offset", &CameraRig::offset);
    t.field("deadZone", &CameraRig::deadZone);
}

namespace {
// Rigs shown later win; the stamp only orders them.
uint64_t nextRigStamp = 1;
}  // namespace

// Each enabling takes a fresh, higher stamp, so switching a rig off and on again puts it ahead of
// the others.
void CameraRig::onEnable() {
    shownAt_ = nextRigStamp++;
}

bool CameraRig::live() const {
    if (!object().activeInHierarchy() || !enabled) return false;
    bool best = true;
    engine().scene().forEachBehaviour([&](Behaviour& b) {
        if (auto* r = dynamic_cast<CameraRig*>(&b); r && r != this && r->enabled && r->shownAt_ > shownAt_)
            best = false;
    });
    return best;
}

Vec2 CameraRig::clampToBounds(Vec2 p, Vec2 half) const {
    if (bounds.w <= 0 || bounds.h <= 0) return p;
    auto axis = [](float v, float lo, float size, float h) {
        // With a half view of 320, a room 400 wide from 0 centres at 200, while one 1000 wide
        // clamps to 320..680. Without this branch the clamp would get a low limit above its high
        // one, which std::clamp does not allow.
        if (size <= 2 * h) return lo + size / 2;  // the room is smaller than the view: centre it
        return std::clamp(v, lo + h, lo + size - h);
    };
    return {axis(p.x, bounds.x, bounds.w, half.x), axis(p.y, bounds.y, bounds.h, half.y)};
}

void Camera::shake(float amplitude, float seconds) {
    if (seconds <= 0 || amplitude <= 0) return;
    // Strength left in the current shake, fading linearly: 8 units over 0.4 s with 0.1 s to go is
    // 2, so a new shake of 3 takes over and one of 1 is dropped.
    float now = shakeSeconds_ > 0 ? shakeAmplitude_ * shakeLeft_ / shakeSeconds_ : 0;
    if (now > amplitude) return;
    shakeAmplitude_ = amplitude;
    shakeSeconds_ = shakeLeft_ = seconds;
}

Vec2 Camera::shakeStep(float dt) {
    shakeLeft_ = std::max(0.f, shakeLeft_ - dt);
    shakeTime_ += dt;
    float a = shakeSeconds_ > 0 ? shakeAmplitude_ * shakeLeft_ / shakeSeconds_ : 0;
    // The two axes swing at different rates, so the view wanders instead of sliding along one
    // line.
    shakeApplied_ = {a * std::sin(shakeTime_ * 71.f), a * std::cos(shakeTime_ * 53.f)};
    if (shakeLeft_ <= 0) shakeSeconds_ = 0;
    return shakeApplied_;
}

void CameraRig::placeCamera() {
    Camera* cam = mainCamera(engine());
    if (!cam || !live()) return;
    GameObject* t = target.get();
    Vec3 camPos = cam->object().position();
    Vec2 now = camPos.xy() - cam->shakeApplied();  // followed from where it would be without the shake
    Vec2 goal = t ? t->drawnPosition() + offset : now;
    // Inside the dead zone the camera keeps still.
    Vec2 d = goal - now;
    // Outside the box the camera covers just the excess: with a dead zone of 20 and the target 50
    // to the right it moves 30, leaving the target on the edge of the box.
    if (std::fabs(d.x) <= deadZone.x) goal.x = now.x;
    else if (deadZone.x > 0) goal.x -= d.x > 0 ? deadZone.x : -deadZone.x;
    if (std::fabs(d.y) <= deadZone.y) goal.y = now.y;
    else if (deadZone.y > 0) goal.y -= d.y > 0 ? deadZone.y : -deadZone.y;
    Vec2 half = cam->halfExtents();
    goal = clampToBounds(goal, half);
    Vec2 next = goal;
    float dt = deltaTime();
    // A camera no rig drove last frame (a new room) starts on the target;
    // a switch from one rig to another glides.
    uint64_t frame = engine().time().frameCount;
    // Driven in frame 99 and now in 100, it glides; last driven in 98, it snaps.
    bool snap = !cam->drivenBefore || cam->drivenFrame + 1 < frame;
    // Exponential easing closes the same share of the gap per second at any frame rate: damping
    // 0.15 at 60 frames a second closes about a tenth each frame.
    if (!snap && damping > 0) next = now + (goal - now) * (1.f - std::exp(-dt / damping));
    if (!snap && followSpeed > 0) next = moveTowards(now, next, followSpeed * dt);
    cam->drivenBefore = true;
    cam->drivenFrame = frame;
    // Clamped again because easing starts from the old position, which may lie outside this rig's
    // bounds. The shake comes after the clamp, so it still shows at a room's edge. The camera
    // keeps its depth.
    cam->object().setPosition(Vec3{clampToBounds(next, half) + cam->shakeStep(dt), camPos.z});
}

void RippleEffect::declare(TypeBuilder<RippleEffect>& t) {
    t.field("duration", &RippleEffect::duration);
    t.field("amplitude", &RippleEffect::amplitude);
    t.field("waveLength", &RippleEffect::waveLength);
    t.field("speed", &RippleEffect::speed);
    t.field("ringWidth", &RippleEffect::ringWidth);
    t.field("maxRipples", &RippleEffect::maxRipples);
    t.op("Emit", &RippleEffect::Emit);
}

void RippleEffect::emit(Vec2 viewport) {
    // A full list gives up its oldest ripple, and the limit counts as at least 1, so the new one
    // always gets in.
    if (int(ripples_.size()) >= std::max(1, maxRipples)) ripples_.erase(ripples_.begin());
    ripples_.push_back({viewport, 0});
}

void RippleEffect::update() {
    // Ages by the unscaled step, unlike the rig, which moves by deltaTime().
    float dt = engine().time().unscaledDeltaTime;
    for (auto& r : ripples_) r.age += dt;
    std::erase_if(ripples_, [&](const Ripple& r) { return r.age >= duration; });
}

}  // namespace ew
