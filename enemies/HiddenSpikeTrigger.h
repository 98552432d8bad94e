#pragma once
// The area in front of a hidden spike: a player form ("Player") stepping in
// raises the spike and puts out its glint; leaving lowers it and shows the
// glint again.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class HiddenSpikeTrigger : public Behaviour {
public:
    static void declare(TypeBuilder<HiddenSpikeTrigger>& t);

    ObjectRef spike;  // the object with the HiddenSpikeBehavior
    ObjectRef shine;  // the glint shown while the spike lies hidden

    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;

private:
    void set(bool raised);
};

}  // namespace ew::game
