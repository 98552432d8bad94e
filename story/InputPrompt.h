#pragma once
// A prompt that names the controls of the device the player uses now: its
// UIText shows `keys`, `gamepad` or `touch` as the last input came from the
// keyboard, a gamepad or the touch screen (touch also on a touch device
// before any input). On start it selects `select`, the button that Return
// or the pad's A presses at once (not on a touch device, which needs none).
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class InputPrompt : public Behaviour {
public:
    static void declare(TypeBuilder<InputPrompt>& t);

    std::string keys, gamepad, touch;
    ObjectRef select;

    // The text for a device name ("keys", "gamepad", "touch").
    const std::string& textFor(const std::string& device) const;
    void onStart() override;
    void update() override;

private:
    // A phone, or the touch controls asked for on a desktop (--touch).
    bool touchDevice() const;
    bool anyInput_ = false;
};

}  // namespace ew::game
