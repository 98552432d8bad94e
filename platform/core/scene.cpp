/*
 * Keeps the tree of live game objects and drives the hooks of their behaviours. add registers a
 * tree's behaviours in one flat list and wakes those on active objects, which queues them for
 * runStarts; the tick passes then walk that list and call only behaviours that have started.
 * destroy ends activity and marks the subtree, while flushDestroys later runs onDestroy, unlinks
 * and frees. The flat list and the start queue hold raw pointers to behaviours owned by the object
 * tree, so both must be purged before objects are freed.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/engine.h"

namespace ew {

// Runs the usual disable and destroy hooks and stops sequences through engine_, so the engine and
// its scheduler must still be alive here.
Scene::~Scene() { clearAll(); }

// Registers the whole tree, inactive objects included. An object's behaviours go in before those
// of its children, and this order is also the tick order.
void Scene::attach(GameObject& obj) {
    obj.scene_ = this;
    for (auto& b : obj.behaviours_) {
        b->engine_ = &engine_;
        behaviours_.push_back(b.get());
    }
    for (auto& c : obj.children_) attach(*c);
}

// Runs on each activation: onCreate is called once per behaviour, onEnable again each time, and
// onStart is queued only until it has run. startQueued_ prevents a second queue entry when an
// object is hidden and shown again before runStarts.
void Scene::wake(Behaviour& b) {
    if (!b.created_) {
        b.created_ = true;
        b.onCreate();
    }
    if (b.dead_ || !b.object_->activeInHierarchy()) return;  // onCreate may hide or destroy its object
    b.onEnable();
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        pendingStart_.push_back(&b);
    }
}

// Runs creation and enable hooks for the objects of a subtree that are active.
void Scene::enableTree(GameObject& obj) {
    if (!obj.activeInHierarchy()) return;
    for (size_t i = 0; i < obj.behaviours_.size(); ++i) {
        wake(*obj.behaviours_[i]);
        if (!obj.activeInHierarchy()) return;
    }
    for (size_t i = 0; i < obj.children_.size(); ++i) {
        // Holds the child while its hooks run, even if one of them takes it out of children_.
        std::shared_ptr<GameObject> c = obj.children_[i];
        enableTree(*c);
    }
}

// Ends the sequences and contacts of a subtree that was active and is no longer.
void Scene::disableTree(GameObject& obj) {
    for (auto& b : obj.behaviours_) {
        // Without onCreate there was no onEnable either, so there is no call for onDisable to pair
        // with.
        if (!b->created_) continue;
        engine_.scheduler().stopAll(b.get());
        b->onDisable();
    }
    for (size_t i = 0; i < obj.children_.size(); ++i)
        if (obj.children_[i]->activeSelf_) disableTree(*obj.children_[i]);
}

GameObject* Scene::add(std::shared_ptr<GameObject> obj, GameObject* parent) {
    if (!obj) return nullptr;
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(obj);
        raw->refreshActive(parent->activeInHierarchy());
    } else {
        roots_.push_back(obj);
        raw->refreshActive(true);
    }
    // Comes after the parent link and the active state are set, because the hooks run by
    // enableTree depend on both.
    attach(*raw);
    enableTree(*raw);
    return raw;
}

// Edits the root list only: unlike add, it registers no behaviours and runs no hooks.
void Scene::attachRoot(std::shared_ptr<GameObject> obj) { roots_.push_back(std::move(obj)); }

void Scene::detachRoot(GameObject* obj) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [obj](auto& r) { return r.get() == obj; });
    if (it != roots_.end()) roots_.erase(it);
}

// On an inactive object the behaviour is registered but not woken; onActivated does that later
// through enableTree.
void Scene::onBehaviourAdded(GameObject& obj, Behaviour& b) {
    b.engine_ = &engine_;
    behaviours_.push_back(&b);
    if (obj.activeInHierarchy()) wake(b);
}

void Scene::onActivated(GameObject& obj) { enableTree(obj); }

void Scene::onDeactivated(GameObject& obj) { disableTree(obj); }

// Copies in two passes. A reference can point to an object that is copied later, so the whole tree
// is created and mapped first, and only then are the fields remapped. The persistent and destroyed
// marks are not carried over.
std::shared_ptr<GameObject> Scene::clone(const GameObject& tmpl) {
    std::unordered_map<const GameObject*, GameObject*> map;
    std::vector<Behaviour*> copies;
    std::function<std::shared_ptr<GameObject>(const GameObject&)> copyTree = [&](const GameObject& src) {
        auto dst = std::make_shared<GameObject>(src.name);
        dst->tag = src.tag;
        dst->layer = src.layer;
        dst->activeSelf_ = src.activeSelf_;
        dst->localPosition = src.localPosition;
        dst->localRotation = src.localRotation;
        dst->localScale = src.localScale;
        map[&src] = dst.get();
        for (auto& b : src.behaviours_) {
            std::unique_ptr<Behaviour> nb = b->type_->create();
            nb->type_ = b->type_;
            nb->enabled = b->enabled;
            for (const FieldInfo& f : b->type_->fields) f.copy(*b, *nb);
            nb->object_ = dst.get();
            copies.push_back(nb.get());
            dst->behaviours_.push_back(std::move(nb));
        }
        for (auto& c : src.children_) {
            auto cc = copyTree(*c);
            cc->parent_ = dst.get();
            dst->children_.push_back(cc);
        }
        return dst;
    };
    std::shared_ptr<GameObject> root = copyTree(tmpl);
    // Gives nullptr for an object outside the template's subtree, which leaves that case to the
    // field's own remap.
    RemapFn remap = [&map](GameObject* o) -> GameObject* {
        auto it = map.find(o);
        return it == map.end() ? nullptr : it->second;
    };
    for (Behaviour* copy : copies)
        for (const FieldInfo& f : copy->type_->fields) f.remap(*copy, remap);
    return root;
}

GameObject* Scene::spawn(const GameObject& tmpl, Vec3 position, GameObject* parent) {
    std::shared_ptr<GameObject> copy = clone(tmpl);
    copy->localPosition = position;
    if (parent) {  // the position is a world position
        // x and y go through the inverse of the parent's transform, while z is a plain difference:
        // under an unrotated, unscaled parent at (10, 0, 3), position (12, 4, 5) becomes (2, 4,
        // 2). This is done before add so that onCreate already sees the final place.
        Vec2 lp = parent->worldTransform().inverse().apply(position.xy());
        copy->localPosition = {lp.x, lp.y, position.z - parent->position().z};
    }
    return add(std::move(copy), parent);
}

GameObject* Scene::spawn(const GameObject& tmpl) { return add(clone(tmpl), nullptr); }

// Queues only the top object but marks the whole subtree. Destroying a child after its parent in
// the same frame therefore does nothing, while child first and parent second queues both; dead_
// then keeps onDestroy from running twice.
void Scene::destroy(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    bool wasActive = obj->activeInHierarchy();
    if (wasActive) disableTree(*obj);
    obj->visit([](GameObject& o) {
        o.destroyed_ = true;
        for (auto& b : o.behaviours_) b->startQueued_ = false;
    });
    pendingDestroy_.push_back(obj);
}

void Scene::makePersistent(GameObject* obj) {
    if (!obj) return;
    while (obj->parent_) obj = obj->parent_;  // persistence applies to whole trees
    // The object already kept wins and the newcomer goes, so loading a room again does not leave
    // two of them.
    for (auto& r : roots_)
        if (r.get() != obj && r->persistent_ && !r->destroyed_ && r->name == obj->name) {
            destroy(obj);  // one copy only
            return;
        }
    obj->visit([](GameObject& o) { o.persistent_ = true; });
}

// Must run while the dead behaviours still exist, since it reads dead_ through the raw pointers.
void Scene::compactBehaviours() {
    auto dead = [](Behaviour* b) { return b->dead_; };
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), dead), behaviours_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead), pendingStart_.end());
}

void Scene::flushDestroys() {
    // An onDestroy hook may destroy more objects. These land in the emptied pendingDestroy_ and
    // are handled by another round.
    while (!pendingDestroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(pendingDestroy_);
        std::vector<std::shared_ptr<GameObject>> keep;  // freed after the lists are clean
        for (GameObject* obj : batch) {
            obj->visit([&](GameObject& o) {
                for (auto& b : o.behaviours_) {
                    if (b->dead_) continue;
                    // Catches sequences that disableTree did not stop, such as one started from
                    // onDisable.
                    engine_.scheduler().stopAll(b.get());
                    if (b->created_) b->onDestroy();
                    b->dead_ = true;
                }
            });
            // Taken before unlinking, because the list entry erased below may be the last owner.
            std::shared_ptr<GameObject> self = obj->shared_from_this();
            if (obj->parent_) {
                auto& sib = obj->parent_->children_;
                sib.erase(std::remove_if(sib.begin(), sib.end(), [obj](auto& c) { return c.get() == obj; }), sib.end());
                obj->parent_ = nullptr;
            } else {
                detachRoot(obj);
            }
            keep.push_back(std::move(self));
        }
        compactBehaviours();
    }
}

// Collects first and destroys afterwards, since hooks run by destroy may change roots_. Flushing
// at once means the old room is gone on return.
void Scene::clearRoom() {
    std::vector<GameObject*> doomed;
    for (auto& r : roots_)
        if (!r->persistent_) doomed.push_back(r.get());
    for (GameObject* o : doomed) destroy(o);
    flushDestroys();
}

void Scene::clearAll() {
    std::vector<GameObject*> doomed;
    for (auto& r : roots_) doomed.push_back(r.get());
    for (GameObject* o : doomed) destroy(o);
    flushDestroys();
}

void Scene::runStarts() {
    // A behaviour queued by an onStart starts in the next round of the same call. The limit keeps
    // endless spawning from hanging the frame: in a chain where each onStart spawns the next
    // object, eight start now and the ninth stays queued for the next call.
    for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
        std::vector<Behaviour*> batch;
        batch.swap(pendingStart_);
        for (Behaviour* b : batch) {
            // Cleared before the checks, so that a behaviour skipped while inactive can be queued
            // again by wake.
            b->startQueued_ = false;
            if (b->dead_ || b->started_ || !b->object_->activeInHierarchy()) continue;
            b->started_ = true;
            b->onStart();
        }
    }
}

namespace {
// enabled gates the ticks only; the create, enable and start hooks run regardless of it.
inline bool ticking(const Behaviour* b, const GameObject& o) { return b->enabled && o.activeInHierarchy(); }
}  // namespace

// The size is read again at each step because a tick may spawn objects and grow the list.
// Newcomers are reached in the same pass but skipped, as started_ stays false until runStarts.
#define EW_TICK(method)                                                     \
    for (size_t i = 0; i < behaviours_.size(); ++i) {                       \
        Behaviour* b = behaviours_[i];                                      \
        if (b->started_ && !b->dead_ && ticking(b, b->object())) b->method(); \
    }

void Scene::fixedUpdate() { EW_TICK(fixedUpdate) }
void Scene::update() { EW_TICK(update) }
void Scene::lateUpdate() { EW_TICK(lateUpdate) }
void Scene::placeCameras() { EW_TICK(placeCamera) }
#undef EW_TICK

// Unlike the ticks, this includes behaviours that are not enabled or have not started.
void Scene::forEachBehaviour(const std::function<void(Behaviour&)>& f) const {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->dead_ && b->object().activeInHierarchy()) f(*b);
    }
}

// Appends without clearing out. An object is listed once per matching behaviour, so two of the
// same type on it give two entries.
void Scene::objectsWith(const TypeInfo* type, std::vector<GameObject*>& out) const {
    if (!type) return;
    for (const Behaviour* b : behaviours_)
        if (b->type_ == type && !b->dead_ && b->object_->activeInHierarchy()) out.push_back(b->object_);
}

namespace {
// Searches depth-first, a parent before its children and siblings in list order. With activeOnly,
// an inactive object hides its whole subtree.
template <class Pred>
GameObject* findIn(const std::vector<std::shared_ptr<GameObject>>& list, Pred&& pred, bool activeOnly) {
    for (auto& o : list) {
        if (o->destroyed()) continue;
        if (activeOnly && !o->activeInHierarchy()) continue;
        if (pred(*o)) return o.get();
        if (GameObject* f = findIn(o->children(), pred, activeOnly)) return f;
    }
    return nullptr;
}
}  // namespace

GameObject* Scene::find(std::string_view name) const {
    return findIn(roots_, [name](const GameObject& o) { return o.name == name; }, true);
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    return findIn(roots_, [tag](const GameObject& o) { return o.tag == tag; }, true);
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    // The predicate collects and returns false, so the search does not stop at a match and walks
    // the whole active tree.
    findIn(roots_, [&](const GameObject& o) {
        if (o.tag == tag) out.push_back(const_cast<GameObject*>(&o));
        return false;
    }, true);
    return out;
}

GameObject* Scene::findAny(std::string_view name) const {
    return findIn(roots_, [name](const GameObject& o) { return o.name == name; }, false);
}

// Splits at the first slash: "A/B/C" looks for a root "A" and hands "B/C" to it. If several roots
// share the name, the next one is tried when the rest of the path fails.
GameObject* Scene::findPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->destroyed() || r->name != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (GameObject* f = r->findPath(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

// Checking roots is enough, because makePersistent marks whole trees from the root.
GameObject* Scene::persistentObject(std::string_view name) const {
    for (auto& r : roots_)
        if (r->persistent_ && !r->destroyed_ && r->name == name) return r.get();
    return nullptr;
}

size_t Scene::objectCount() const {
    size_t n = 0;
    for (auto& r : roots_) r->visit([&n](GameObject&) { ++n; });
    return n;
}

}  // namespace ew
