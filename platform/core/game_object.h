#pragma once
// A scene object: name, tag, layer, active flag, place in the hierarchy,
// transform and the behaviours attached to it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"

namespace ew {

class Scene;

// A 2D affine transform, for world positions through the parent chain.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // [a c tx; b d ty]
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const;
    Affine inverse() const;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    explicit GameObject(std::string name = {});
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // index into the engine's layer names

    uint64_t id() const { return id_; }
    Scene* scene() const { return scene_; }

    // Active flags.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
    void setActive(bool active);
    bool destroyed() const { return destroyed_; }
    bool persistent() const { return persistent_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    GameObject* child(std::string_view name) const;  // direct child, active or not
    // "A/B/C" below this object, active or not.
    GameObject* findPath(std::string_view path) const;
    // Full path from the root, "Canvas/joystick".
    std::string path() const;
    // Reparents, keeping the world position when keepWorld is set.
    void setParent(GameObject* parent, bool keepWorld = true);

    // Transform. Local values are relative to the parent.
    Vec3 localPosition;
    float localRotation = 0;  // degrees about the depth axis
    Vec3 localScale{1, 1, 1};
    Vec3 position() const;  // world
    void setPosition(Vec3 world);
    void setPosition(Vec2 world) { setPosition(Vec3{world, position().z}); }
    float rotation() const;  // world, degrees
    void setRotation(float worldDeg);
    Vec2 lossyScale() const;  // world scale, product of the chain
    Affine worldTransform() const;

    // Where the object is drawn this frame (world). Bodies move in physics
    // steps of 0.02 s while frames come at 60 Hz or faster: a body is drawn
    // part-way from where it stood before the last step toward where that step
    // left it, by how far the frame has gone into the next step, so motion
    // looks even on any screen. Objects below a body are drawn with it. Game
    // logic keeps position(); only drawing and the camera use this. An object
    // moved by code since the last step (a teleport) is drawn where it is.
    Vec2 drawnPosition() const;

    // Behaviours.
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    Behaviour* addBehaviour(std::unique_ptr<Behaviour> b);
    Behaviour* behaviour(std::string_view typeName) const;
    template <class T>
    T* get() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    // First behaviour of type T on this object or below it.
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (auto* t = get<T>()) return t;
        for (auto& c : children_)
            if (includeInactive || c->activeSelf_)
                if (auto* t = c->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // First behaviour of type T on this object or above it.
    template <class T>
    T* getInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->get<T>()) return t;
        return nullptr;
    }
    // Calls the named operation on every behaviour of this object that has it,
    // or on one type only when written "Type.Operation".
    // Returns false when none has it or the argument does not fit.
    bool call(std::string_view op, const OpArg& arg = {}) const;

    // Visits this object and its subtree, depth first.
    template <class F>
    void visit(F&& f) {
        f(*this);
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->visit(f);
    }

private:
    friend class Scene;
    friend class Engine;
    void refreshActive(bool parentActive);
    // The easing of this object's own local position in drawing, when it
    // holds this frame; nothing when it is old or the object moved since.
    Vec2 drawEase() const;

    uint64_t id_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    // Drawing between physics steps, kept by the engine for bodies: the local
    // position before and after physics step number `stepNo_`, and the easing
    // worked out for frame `easedFrame_`.
    Vec2 stepFrom_, stepTo_;
    uint64_t stepNo_ = 0;
    Vec2 drawEase_;
    uint64_t easedFrame_ = 0;
};

}  // namespace ew
