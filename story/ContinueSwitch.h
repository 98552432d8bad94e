#pragma once
// The title menu's Continue button is shown only when there is a game to
// continue (the store holds "firstrun", written by every new game). While it
// is hidden, a selection handed to it (the menu opening, the options panel
// closing) passes to `instead`, the New game button.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class ContinueSwitch : public Behaviour {
public:
    static void declare(TypeBuilder<ContinueSwitch>& t);

    ObjectRef button;   // the Continue button
    ObjectRef instead;  // selected in its place while it is hidden

    void onCreate() override;
    void update() override;
};

}  // namespace ew::game
