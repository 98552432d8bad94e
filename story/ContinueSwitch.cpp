#include "story/ContinueSwitch.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/ui.h"
#include "platform/core/prefs.h"

namespace ew::game {

void ContinueSwitch::declare(TypeBuilder<ContinueSwitch>& t) {
    t.field("button", &ContinueSwitch::button).field("instead", &ContinueSwitch::instead);
}

void ContinueSwitch::onCreate() {
    if (button) button->setActive(engine().prefs().hasKey("firstrun"));
}

void ContinueSwitch::update() {
    if (!button || button->activeInHierarchy()) return;
    // ui::selected skips hidden objects: ask the UI state what was handed over.
    if (engine().presenter().ui().selected.get() == button.get() && instead) ui::select(engine(), instead.get());
}

}  // namespace ew::game
