#pragma once
// Named buttons and axes, read once a frame. Devices (keyboard, gamepad, the
// headless script) fill a RawInput; bindings turn it into named state.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ew {

// What the devices hold down this frame. Key names are SDL's lower-case names
// ("space", "left", "a", "right shift", "escape"); pad names are SDL game
// controller names ("a", "x", "dpleft", "rightshoulder", "leftx").
struct RawInput {
    std::set<std::string> keys;
    std::set<std::string> padButtons;
    std::map<std::string, float> padAxes;
    // Named buttons and axes set directly (headless scripts, tests).
    std::set<std::string> forcedButtons;
    std::map<std::string, float> forcedAxes;
};

struct AxisBinding {
    std::vector<std::string> negativeKeys, positiveKeys;
    std::vector<std::string> negativePad, positivePad;  // pad buttons (d-pad)
    std::string padAxis;                                 // analog stick axis
    float deadZone = 0.2f;
};

struct ButtonBinding {
    std::vector<std::string> keys;
    std::vector<std::string> padButtons;
};

struct Bindings {
    std::map<std::string, AxisBinding, std::less<>> axes;
    std::map<std::string, ButtonBinding, std::less<>> buttons;
    static Bindings defaults();
};

class Input {
public:
    Input() : bindings_(Bindings::defaults()) {}
    void setBindings(Bindings b) { bindings_ = std::move(b); }
    const Bindings& bindings() const { return bindings_; }

    // Takes this frame's device state; pressed/released compare with the last frame.
    void beginFrame(const RawInput& raw);

    // A keyboard axis reads exactly -1, 0 or 1; a stick reads analog values.
    float axis(std::string_view name) const;
    bool button(std::string_view name) const;       // held
    bool buttonDown(std::string_view name) const;   // pressed this frame
    bool buttonUp(std::string_view name) const;     // released this frame
    bool key(std::string_view key) const;
    bool keyDown(std::string_view key) const;
    bool keyUp(std::string_view key) const;
    // Any key or pad button pressed this frame.
    bool anyDown() const;
    // "keys", "gamepad" or "touch": the device the player used last, for prompts.
    const std::string& lastDevice() const { return lastDevice_; }
    void setLastDevice(std::string d) { lastDevice_ = std::move(d); }

private:
    bool held(const std::set<std::string>& keys, const std::set<std::string>& pads,
              const std::set<std::string>& forced, std::string_view name) const;
    Bindings bindings_;
    RawInput now_, before_;
    std::string lastDevice_ = "keys";
};

}  // namespace ew
