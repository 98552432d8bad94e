#pragma once
// Keeps its object (the whole tree it belongs to) across room loads.
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew::game {

class DontDestroy : public Behaviour {
public:
    static void declare(TypeBuilder<DontDestroy>&) {}
    void onCreate() override;
};

}  // namespace ew::game
