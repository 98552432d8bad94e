#pragma once
// The charge of one of the two form icons of "Awatar": after a switch the
// icon now shown fills clockwise from empty, and the next switch waits until
// it is full. The fill is the icon image's fill amount.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class SpecialButtonBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<SpecialButtonBehavior>& t);

    ObjectRef icon;              // the UIImage whose fill shows the charge (empty: own)
    bool ready = false;          // full: the next switch may be made
    float currentAmmount = 0;    // 0 .. 100
    float speed = 0;             // charge per second (room data)
    ObjectRef variables;         // unused
    float speedApplier = 0;      // unused

    void resetBtn() { currentAmmount = 0; }
    void readyState() {
        currentAmmount = 100;
        ready = true;
    }

    void onCreate() override;
    void update() override;
};

}  // namespace ew::game
