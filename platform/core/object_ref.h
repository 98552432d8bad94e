#pragma once
#include <memory>

namespace ew {

class GameObject;

// A reference to a scene object that reads as empty once the object is gone.
// Behaviours keep these instead of raw pointers to other objects.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(GameObject* obj);  // NOLINT: implicit on purpose, refs are assigned from lookups
    GameObject* get() const { return ptr_ && !weak_.expired() ? ptr_ : nullptr; }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }
    bool operator==(const GameObject* o) const { return get() == o; }

private:
    GameObject* ptr_ = nullptr;
    std::weak_ptr<GameObject> weak_;
};

}  // namespace ew
