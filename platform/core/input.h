#pragma once
// Named buttons and axes, read once a frame. Devices (keyboard, gamepad, the
// headless script) fill a RawInput; bindings turn it into named state. On-screen
// buttons that stand for a named button (the touch jump button is "Jump") feed
// it while a finger holds them, so touch reads like the key.
#include <functional>
#include <map>
#include <optional>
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
    bool invertPad = false;  // SDL sticks read down as positive: set for vertical axes
    float deadZone = 0.2f;   // stick values within this of 0 read 0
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

// Reads a bindings file:
//   {"axes":    {"Horizontal": {"negativeKeys": ["left"], "positiveKeys": ["right"],
//                               "negativePad": ["dpleft"], "positivePad": ["dpright"],
//                               "padAxis": "leftx", "invertPad": false, "deadZone": 0.2}},
//    "buttons": {"Jump": {"keys": ["space"], "padButtons": ["a"]}}}
// An entry given replaces the default entry of that name whole (fields left
// out are empty); names not given keep their defaults. "invertPad" left out is
// true for the y axes of the sticks. Key names are checked with `isKeyName`
// (empty: any name passes); pad names against SDL's game controller names.
// On any fault returns nothing and fills `error` with the file and the entry.
// SDL's game controller names for buttons ("a", "dpleft") and axes ("leftx", "lefttrigger").
bool isPadButton(std::string_view name);
bool isPadAxis(std::string_view name);

std::optional<Bindings> loadBindings(const std::string& path, std::string& error,
                                     const std::function<bool(const std::string&)>& isKeyName = {});

class Input {
public:
    Input() : bindings_(Bindings::defaults()) {}
    void setBindings(Bindings b) { bindings_ = std::move(b); }
    const Bindings& bindings() const { return bindings_; }

    // Takes this frame's device state; pressed/released compare with the last frame.
    void beginFrame(const RawInput& raw);

    // A keyboard or d-pad axis reads exactly -1, 0 or 1 (both ways held: 0); a
    // stick reads analog values, 0 within the dead zone. Keys win over the
    // d-pad, the d-pad over the stick; a forced axis wins over all.
    float axis(std::string_view name) const;
    bool button(std::string_view name) const;       // held
    bool buttonDown(std::string_view name) const;   // pressed this frame
    bool buttonUp(std::string_view name) const;     // released this frame
    // Plain keys by SDL key name, in any case ("space", "Escape").
    bool key(std::string_view key) const;
    bool keyDown(std::string_view key) const;
    bool keyUp(std::string_view key) const;
    // Any key, pad button, forced button or touch-held button pressed this frame.
    bool anyDown() const;
    // Named buttons held this frame by fingers on on-screen buttons: the UI
    // calls this once a frame after beginFrame, before any behaviour ticks,
    // with every button it holds (pressed and released edges then come from
    // comparing with the last frame, as for keys).
    void setTouchButtons(std::set<std::string> held) { touchNow_ = std::move(held); }
    // "keys", "gamepad" or "touch": the device the player used last, for prompts.
    // A key pressed makes it "keys"; a pad button pressed or a stick pushed
    // past its dead zone makes it "gamepad"; otherwise it stays.
    const std::string& lastDevice() const { return lastDevice_; }
    void setLastDevice(std::string d) { lastDevice_ = std::move(d); deviceUsed_ = true; }
    // Whether any of the above has happened yet (before it, "keys" is only the default).
    bool deviceUsed() const { return deviceUsed_; }

private:
    bool held(const RawInput& raw, const std::set<std::string>& touch, std::string_view name) const;
    Bindings bindings_;
    RawInput now_, before_;
    std::set<std::string> touchNow_, touchBefore_;
    std::string lastDevice_ = "keys";
    bool deviceUsed_ = false;
};

}  // namespace ew
