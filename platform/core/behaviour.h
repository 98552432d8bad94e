#pragma once
// Base of every behaviour: hooks called by the frame loop, timed sequences
// bound to the behaviour's life, and the way to the engine's services.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/sequence.h"

namespace ew {

class Engine;
class GameObject;
struct TypeInfo;

// What a collision contact tells the behaviours of both objects.
struct Collision {
    GameObject* other = nullptr;
    Vec2 normal;  // pointing from the other object toward this one
    Vec2 point;
};

class Behaviour {
public:
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour() = default;

    // Hooks, in the order the frame loop calls them.
    virtual void onCreate() {}   // when the object is created active, or first becomes active
    virtual void onEnable() {}   // after onCreate and each time the object is shown again
    virtual void onDisable() {}  // when the object is hidden or destroyed
    virtual void onStart() {}    // once, before the first frame tick
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    // After every late tick, just before drawing, when everything has moved for
    // the frame: cameras and the points they follow take their place here,
    // from the drawn poses (GameObject::drawnPosition).
    virtual void placeCamera() {}
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onTriggerExit(GameObject& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*contact*/) {}
    virtual void onDestroy() {}

    GameObject& object() const { return *object_; }
    Engine& engine() const { return *engine_; }
    bool hasEngine() const { return engine_ != nullptr; }
    const TypeInfo& type() const { return *type_; }

    // Timed sequences owned by this behaviour.
    SequenceHandle startSequence(Sequence seq);
    void stopSequence(SequenceHandle& h);
    void stopAllSequences();
    bool sequenceRunning(SequenceHandle h) const;
    // Calls fn every `interval` seconds after a first `delay`, until stopped.
    SequenceHandle repeatEvery(double delay, double interval, std::function<void()> fn);

    // Shortcuts to the engine.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    float deltaTime() const;
    float fixedDeltaTime() const;

    bool enabled = true;

private:
    friend class GameObject;
    friend class Scene;
    friend class Registry;
    GameObject* object_ = nullptr;
    Engine* engine_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool dead_ = false;
};

}  // namespace ew
