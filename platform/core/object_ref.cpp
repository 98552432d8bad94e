#include "platform/core/object_ref.h"

#include "platform/core/game_object.h"

namespace ew {

ObjectRef::ObjectRef(GameObject* obj) : ptr_(obj) {
    if (obj) weak_ = obj->weak_from_this();
    if (weak_.expired()) ptr_ = nullptr;  // not owned by a shared_ptr: cannot be tracked
}

}  // namespace ew
