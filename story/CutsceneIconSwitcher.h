#pragma once
// The speaker's portrait beside a dialog, on the dialog's object or an
// always-shown object inside it (one per face, so a dialog can show several
// speakers and expressions, each with its own list). Each
// element of `switchPos` ("0,5,2") speaks for one line: the portrait shows on
// line k exactly when element k is k itself, and is hidden on the lines past
// the list. So "0,5,2" shows it on lines 0 and 2 and hides it on line 1 and
// from line 3 on; an element that is not a whole number leaves it as it was.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class CutsceneIconSwitcher : public Behaviour {
public:
    static void declare(TypeBuilder<CutsceneIconSwitcher>& t);

    ObjectRef enemyIcon;    // the portrait
    std::string switchPos;  // whole numbers joined by ","; may be empty
    int32_t currentPos = 99;  // the line the portrait was last set for
    int32_t indexPos = 0;     // the dialog's current line

    void update() override;
};

}  // namespace ew::game
