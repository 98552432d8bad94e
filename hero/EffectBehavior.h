#pragma once
// The puff left where the hero starts an air dash. The effect object hides
// itself again through its own animation.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class EffectBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<EffectBehavior>& t);

    ObjectRef dash;  // the dash effect object (room data)

    // Moves the dash effect to the hero and shows it.
    void dashEffect();

    void onStart() override;
};

}  // namespace ew::game
