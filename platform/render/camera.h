#pragma once
// The camera, camera-follow rigs and the screen ripple.
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "platform/render/fields.h"

namespace ew {

// An orthographic camera looking down the depth axis from its object's position.
// The main camera is the active object named "Main Camera" (otherwise the first
// active camera). Viewport points run 0..1 across the screen, y up.
class Camera : public Behaviour {
public:
    static void declare(TypeBuilder<Camera>& t);

    float orthographicSize = 180;  // half the visible height, world units
    bool orthographic = true;
    Color backgroundColor{0.05f, 0.04f, 0.07f, 1};

    Vec2 center() const;
    // Half the visible width and height, by the screen's aspect ratio.
    Vec2 halfExtents() const;
    Rect visibleRect() const;
    Vec3 worldToViewport(Vec3 world) const;
    Vec3 viewportToWorld(Vec3 viewport) const;
    Vec2 worldToViewport(Vec2 world) const { return worldToViewport(Vec3{world}).xy(); }
    Vec2 viewportToWorld(Vec2 vp) const { return viewportToWorld(Vec3{vp}).xy(); }

    // Width over height of the screen the camera draws to.
    float aspect() const;
    void setSize(float s) { orthographicSize = s; }

    // Set by the rig that moved the camera (a camera nobody drove last frame snaps to its target).
    bool drivenBefore = false;
    uint64_t drivenFrame = 0;

    // A small shake of the view (a block breaking): up to `amplitude` world
    // units, dying away over `seconds`; a stronger shake under way is kept.
    // The rig that drives the camera lays it over where it follows to.
    void shake(float amplitude, float seconds);
    // The offset for this frame, `dt` seconds on, and the one laid on last frame.
    Vec2 shakeStep(float dt);
    Vec2 shakeApplied() const { return shakeApplied_; }

private:
    float shakeAmplitude_ = 0, shakeSeconds_ = 0, shakeLeft_ = 0, shakeTime_ = 0;
    Vec2 shakeApplied_;
};

// The main camera of the engine's scene, or nullptr.
Camera* mainCamera(Engine& engine);

// Follows a target (as drawn) inside room bounds and drives the main camera
// while its object is active, once everything has moved in the frame. When
// several rigs are active, the one shown last drives.
class CameraRig : public Behaviour {
public:
    static void declare(TypeBuilder<CameraRig>& t);

    ObjectRef target;
    Rect bounds;              // room bounds in world units; empty: unbounded
    float damping = 0.15f;    // seconds to close most of the gap; 0 snaps
    float followSpeed = 0;    // most units per second the camera moves; 0: no limit
    Vec2 offset;              // added to the target's position
    Vec2 deadZone;            // half-size of a box around the target the camera ignores

    // Where the camera goes to follow `p`, clamped so the view stays inside bounds.
    Vec2 clampToBounds(Vec2 p, Vec2 halfExtents) const;
    bool live() const;        // this rig drives the camera now

    void onEnable() override;
    void placeCamera() override;

private:
    uint64_t shownAt_ = 0;
};

// A radial wave over the rendered frame. Put it on the camera object.
class RippleEffect : public Behaviour {
public:
    static void declare(TypeBuilder<RippleEffect>& t);

    float duration = 1.0f;    // seconds a ripple lasts
    float amplitude = 7;      // screen units the picture is pushed at the start
    float waveLength = 44;    // screen units between crests
    float speed = 260;        // screen units per second the ring grows
    float ringWidth = 60;     // screen units of the band that moves
    int maxRipples = 8;

    struct Ripple {
        Vec2 viewport;        // 0..1, y up
        float age = 0;
    };
    // Starts a ripple at a viewport point (0..1 across the screen, y up).
    void emit(Vec2 viewport);
    void Emit() { emit({0.5f, 0.5f}); }
    const std::vector<Ripple>& ripples() const { return ripples_; }
    void update() override;

private:
    std::vector<Ripple> ripples_;
};

}  // namespace ew
