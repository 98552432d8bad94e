#pragma once
// A boss room's opening: the entry sound (while effects are on) and the UI
// objects of `uiStuff` put away, in list order.
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class BossSceneBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<BossSceneBehavior>& t);

    ObjectRef variables;              // "HeroVariables", found on start
    std::vector<ObjectRef> uiStuff;   // hidden when the room starts
    ObjectRef audio;                  // the AudioSource for `sound`
    ClipRef sound;                    // the entry sound

    void hideUiStuff();

    void onStart() override;
};

}  // namespace ew::game
