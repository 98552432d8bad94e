#include "story/InputPrompt.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/ui.h"
#include "platform/services.h"

namespace ew::game {

void InputPrompt::declare(TypeBuilder<InputPrompt>& t) {
    t.field("keys", &InputPrompt::keys)
        .field("gamepad", &InputPrompt::gamepad)
        .field("touch", &InputPrompt::touch)
        .field("select", &InputPrompt::select);
}

const std::string& InputPrompt::textFor(const std::string& device) const {
    if (device == "gamepad") return gamepad;
    if (device == "touch") return touch;
    return keys;
}

bool InputPrompt::touchDevice() const { return engine().presenter().touchControls() || engine().config().touchControls; }

void InputPrompt::onStart() {
    if (select && !ui::selected(engine()) && !touchDevice()) ui::select(engine(), select.get());
    update();
}

void InputPrompt::update() {
    Input& in = engine().input();
    // The input counts even when it came while the prompt was hidden (a map
    // screen's hint shown by the key that opened it).
    anyInput_ = anyInput_ || in.anyDown() || in.deviceUsed();
    // Before the first input a touch device is taken at its word.
    std::string device = !anyInput_ && touchDevice() ? "touch" : in.lastDevice();
    if (auto* text = object().get<UIText>()) text->text = textFor(device);
}

}  // namespace ew::game
