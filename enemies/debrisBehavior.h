#pragma once
// The death explosion and other one-shot debris. Its animation ends with
// addToPoolImmediate: the pooled explosion (field `tag` "explosion", not the
// object's own tag) goes back to the pool, any other debris is destroyed.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class debrisBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<debrisBehavior>& t);

    ObjectRef pool;   // "ObjectPool"
    std::string tag;  // "explosion" for the pooled explosion

    void addToPoolImmediate();

    void onStart() override;
    void update() override;
};

}  // namespace ew::game
