#pragma once
// The objects of the loaded room plus the persistent ones.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

namespace ew {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine) : engine_(engine) {}
    ~Scene();

    // Adds a detached object tree (fresh from the loader or a copy) as a root or
    // under `parent`, then runs the creation hooks of its active objects.
    GameObject* add(std::shared_ptr<GameObject> obj, GameObject* parent = nullptr);
    // Copies a template with its subtree and behaviours; references inside the
    // copied subtree point to the copy. The copy keeps the template's name.
    GameObject* spawn(const GameObject& tmpl, Vec3 position, GameObject* parent = nullptr);
    GameObject* spawn(const GameObject& tmpl);
    // A detached copy of a template (no hooks run); the loader and pools use it.
    static std::shared_ptr<GameObject> clone(const GameObject& tmpl);
    // Destroys at the end of the frame; the object stops ticking at once.
    void destroy(GameObject* obj);
    // Keeps the object across room loads. A second object of the same name is destroyed.
    void makePersistent(GameObject* obj);

    // Active objects by exact name or tag (persistent ones included); nullptr when none.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // "A/B/C" from a root, active or not.
    GameObject* findPath(std::string_view path) const;
    // Any object by name, active or not.
    GameObject* findAny(std::string_view name) const;
    GameObject* persistentObject(std::string_view name) const;

    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    size_t objectCount() const;

    // Frame-loop entry points.
    void runStarts();
    void fixedUpdate();
    void update();
    void lateUpdate();
    void placeCameras();
    void flushDestroys();
    // Ends every object that is not persistent (room change).
    void clearRoom();
    void clearAll();

    // Called by GameObject when the active flag changes below a scene root.
    void onActivated(GameObject& obj);
    void onDeactivated(GameObject& obj);
    void onBehaviourAdded(GameObject& obj, Behaviour& b);
    void attachRoot(std::shared_ptr<GameObject> obj);
    void detachRoot(GameObject* obj);

    // Visits every behaviour of active objects (contact dispatch, dumps).
    void forEachBehaviour(const std::function<void(Behaviour&)>& f) const;
    // The active objects with a behaviour of one registered type, into `out`.
    void objectsWith(const TypeInfo* type, std::vector<GameObject*>& out) const;

    Engine& engine() const { return engine_; }

private:
    void attach(GameObject& obj);
    void wake(Behaviour& b);
    void enableTree(GameObject& obj);
    void disableTree(GameObject& obj);
    void compactBehaviours();

    Engine& engine_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<Behaviour*> behaviours_;  // every behaviour in the scene, in creation order
    std::vector<Behaviour*> pendingStart_;
    std::vector<GameObject*> pendingDestroy_;
};

}  // namespace ew
