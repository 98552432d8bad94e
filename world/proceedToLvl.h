#pragma once
// Keeps the menu fade panel's destination on `level` for as long as this
// object exists, so a FadeIn started elsewhere ends in this room.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class proceedToLvl : public Behaviour {
public:
    static void declare(TypeBuilder<proceedToLvl>& t);
    ObjectRef fadeCanvas;  // "FadeCanvas"
    std::string level;
    void onStart() override;
    void update() override;
};

}  // namespace ew::game
