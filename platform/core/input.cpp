/*
 * Turns the raw device state of each frame into named axes and buttons, and reads the bindings
 * that link the two. beginFrame() moves the current state into the previous one and takes the new
 * one; pressed and released are then found by asking the same question of both. Touch buttons
 * arrive separately, after beginFrame(), and are compared in the same way. The second half checks
 * a JSON bindings file entry by entry and lays it over the defaults, giving up at the first fault.
 */
#include "platform/core/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/files.h"

namespace ew {

Bindings Bindings::defaults() {
    Bindings b;
    // The values follow the field order of AxisBinding: negative keys, positive keys, negative
    // pad, positive pad, stick axis, inversion, dead zone. Swapping the first two would reverse
    // the direction.
    b.axes["Horizontal"] = {{"left", "a"}, {"right", "d"}, {"dpleft"}, {"dpright"}, "leftx", false, 0.2f};
    b.axes["Vertical"] = {{"down", "s"}, {"up", "w"}, {"dpdown"}, {"dpup"}, "lefty", true, 0.2f};
    b.buttons["Jump"] = {{"space"}, {"a"}};
    // Fire1 uses statues and chests (with the plain key E); Fire3 lashes the whip.
    b.buttons["Fire1"] = {{"e"}, {"b"}};
    b.buttons["Fire3"] = {{"x"}, {"x"}};
    // Names are looked up exactly as written, with case and spaces, so a caller must spell this
    // one the same way.
    b.buttons["Joystic RightShift 1"] = {{"right shift"}, {"rightshoulder"}};
    // The pause map and inventory screen, open and closed alike.
    b.buttons["Map"] = {{"tab", "m"}, {"back"}};
    // Submit shares pad button "a" with Jump, and Cancel shares "b" with Fire1, so one press reads
    // as down under both names.
    b.buttons["Submit"] = {{"return"}, {"a"}};
    b.buttons["Cancel"] = {{"escape"}, {"b"}};
    return b;
}

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for a negative char, which a byte above 127 can be.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool anyOf(const std::vector<std::string>& names, const std::set<std::string>& held) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return held.count(n) > 0; });
}

// -1, 0 or 1 from two sets of names; both ways held cancel out.
float direction(const std::vector<std::string>& negative, const std::vector<std::string>& positive,
                const std::set<std::string>& held) {
    return float(anyOf(positive, held)) - float(anyOf(negative, held));
}

float stick(const AxisBinding& b, const std::map<std::string, float>& padAxes) {
    if (b.padAxis.empty()) return 0;
    auto it = padAxes.find(b.padAxis);
    // NaN has to be stopped here, because it would pass through both the clamp and the dead zone
    // test below.
    if (it == padAxes.end() || !std::isfinite(it->second)) return 0;
    float v = std::clamp(b.invertPad ? -it->second : it->second, -1.f, 1.f);
    // The edge itself reads 0 and values beyond it are not rescaled: with a dead zone of 0.2, 0.2
    // gives 0 and 0.3 gives 0.3.
    return std::fabs(v) <= b.deadZone ? 0.f : v;
}

// Compares name by name, so a second key pressed while the first is still held counts as new.
bool newlyHeld(const std::set<std::string>& now, const std::set<std::string>& before) {
    return std::any_of(now.begin(), now.end(), [&](const std::string& n) { return before.count(n) == 0; });
}

}  // namespace

void Input::beginFrame(const RawInput& raw) {
    // The old state must be moved out before now_ is overwritten, or there would be nothing to
    // compare with.
    before_ = std::move(now_);
    now_ = raw;
    touchBefore_ = std::move(touchNow_);
    // Touch starts empty each frame, so a held on-screen button reads as released unless
    // setTouchButtons() names it again.
    touchNow_.clear();
    // Keys are checked first and return early, so a key and a pad button pressed in the same frame
    // give "keys".
    if (newlyHeld(now_.keys, before_.keys)) {
        setLastDevice("keys");
        return;
    }
    bool pad = newlyHeld(now_.padButtons, before_.padButtons);
    // Unlike buttons, a stick counts for as long as it is pushed, not just when it starts to move,
    // and it must be bound to an axis to count.
    for (const auto& [name, b] : bindings_.axes)
        if (!pad && stick(b, now_.padAxes) != 0) pad = true;
    if (pad) setLastDevice("gamepad");
}

float Input::axis(std::string_view name) const {
    // A forced value is returned as given, without clamping or dead zone, and works for names that
    // have no binding.
    if (auto f = now_.forcedAxes.find(std::string(name)); f != now_.forcedAxes.end()) return f->second;
    auto it = bindings_.axes.find(name);
    if (it == bindings_.axes.end()) return 0;
    const AxisBinding& b = it->second;
    // A 0, whether from no key or from both ways cancelling, passes the question on to the d-pad
    // and then to the stick.
    if (float keys = direction(b.negativeKeys, b.positiveKeys, now_.keys); keys != 0) return keys;
    if (float dpad = direction(b.negativePad, b.positivePad, now_.padButtons); dpad != 0) return dpad;
    return stick(b, now_.padAxes);
}

// Takes the state as arguments so that it can answer for this frame and the last. Both are read
// with the current bindings, and forced or touch names count even when unbound.
bool Input::held(const RawInput& raw, const std::set<std::string>& touch, std::string_view name) const {
    const std::string n(name);
    if (raw.forcedButtons.count(n) || touch.count(n)) return true;
    auto it = bindings_.buttons.find(name);
    if (it == bindings_.buttons.end()) return false;
    return anyOf(it->second.keys, raw.keys) || anyOf(it->second.padButtons, raw.padButtons);
}

bool Input::button(std::string_view name) const { return held(now_, touchNow_, name); }

// The edge belongs to the name, not the key: with "tab" held for Map, pressing "m" as well is not
// a new press.
bool Input::buttonDown(std::string_view name) const { return button(name) && !held(before_, touchBefore_, name); }

bool Input::buttonUp(std::string_view name) const { return !button(name) && held(before_, touchBefore_, name); }

bool Input::key(std::string_view k) const { return now_.keys.count(lower(k)) > 0; }

bool Input::keyDown(std::string_view k) const {
    std::string n = lower(k);
    return now_.keys.count(n) && !before_.keys.count(n);
}

bool Input::keyUp(std::string_view k) const {
    std::string n = lower(k);
    return !now_.keys.count(n) && before_.keys.count(n);
}

// Works on device names rather than bindings, so unbound keys count too. Stick movement does not.
bool Input::anyDown() const {
    return newlyHeld(now_.keys, before_.keys) || newlyHeld(now_.padButtons, before_.padButtons) ||
           newlyHeld(now_.forcedButtons, before_.forcedButtons) || newlyHeld(touchNow_, touchBefore_);
}

// ---- bindings file ----

namespace {

using nlohmann::json;

// SDL's game controller names (SDL_GameControllerGetStringForButton / ForAxis).
constexpr std::array<std::string_view, 21> kPadButtons = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
    "rightshoulder", "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2",
    "paddle3", "paddle4", "touchpad"};
// Entries must be lower case, since the reader lower-cases a name before looking it up.
constexpr std::array<std::string_view, 6> kPadAxes = {"leftx", "lefty", "rightx", "righty",
                                                      "lefttrigger", "righttrigger"};

template <size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view n) {
    return std::find(names.begin(), names.end(), n) != names.end();
}

// Walks the document and stops at the first fault, which fail() records while the false it returns
// travels up through the callers. It holds references, so the path and the key check must outlive
// it.
struct BindingsReader {
    const std::string& path;
    const std::function<bool(const std::string&)>& isKeyName;
    std::string error;

    // Returns false so that a caller can report and leave in one statement. The place is a dotted
    // path such as "buttons.Jump.keys".
    bool fail(const std::string& where, const std::string& what) {
        error = path + ": " + where + ": " + what;
        return false;
    }

    enum class Kind { Key, PadButton };
    bool names(const json& j, const std::string& where, Kind kind, std::vector<std::string>& out) {
        if (!j.is_array()) return fail(where, "expected a list of names");
        out.clear();
        for (const json& n : j) {
            if (!n.is_string()) return fail(where, "expected a list of names, found " + n.dump());
            std::string name = lower(n.get<std::string>());
            // isKeyName is tested first because calling an empty std::function throws.
            if (kind == Kind::Key && isKeyName && !isKeyName(name))
                return fail(where, "unknown key name \"" + name + "\"");
            if (kind == Kind::PadButton && !listed(kPadButtons, name))
                return fail(where, "unknown pad button \"" + name + "\"");
            out.push_back(std::move(name));
        }
        return true;
    }

    bool axis(const json& j, const std::string& where, AxisBinding& out) {
        if (!j.is_object()) return fail(where, "expected an object");
        bool invertGiven = false;
        for (const auto& [field, v] : j.items()) {
            std::string at = where + "." + field;
            if (field == "negativeKeys") { if (!names(v, at, Kind::Key, out.negativeKeys)) return false; }
            else if (field == "positiveKeys") { if (!names(v, at, Kind::Key, out.positiveKeys)) return false; }
            else if (field == "negativePad") { if (!names(v, at, Kind::PadButton, out.negativePad)) return false; }
            else if (field == "positivePad") { if (!names(v, at, Kind::PadButton, out.positivePad)) return false; }
            else if (field == "padAxis") {
                if (!v.is_string()) return fail(at, "expected a pad axis name");
                out.padAxis = lower(v.get<std::string>());
                // An empty name is accepted and means no stick; stick() then reads 0.
                if (!out.padAxis.empty() && !listed(kPadAxes, out.padAxis))
                    return fail(at, "unknown pad axis \"" + out.padAxis + "\"");
            } else if (field == "invertPad") {
                if (!v.is_boolean()) return fail(at, "expected true or false");
                out.invertPad = v.get<bool>();
                invertGiven = true;
            } else if (field == "deadZone") {
                // 1 is refused because stick values are clamped to 1, so such a dead zone would
                // silence the axis.
                if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() < 1))
                    return fail(at, "expected a number from 0 up to (not including) 1");
                out.deadZone = v.get<float>();
            } else {
                return fail(at, "unknown field");
            }
        }
        // Settled after the loop because "invertPad" may be visited before "padAxis", when the
        // stick is not yet known.
        if (!invertGiven) out.invertPad = out.padAxis == "lefty" || out.padAxis == "righty";
        return true;
    }

    bool button(const json& j, const std::string& where, ButtonBinding& out) {
        if (!j.is_object()) return fail(where, "expected an object");
        for (const auto& [field, v] : j.items()) {
            std::string at = where + "." + field;
            if (field == "keys") { if (!names(v, at, Kind::Key, out.keys)) return false; }
            else if (field == "padButtons") { if (!names(v, at, Kind::PadButton, out.padButtons)) return false; }
            else return fail(at, "unknown field");
        }
        return true;
    }

    bool read(const json& doc, Bindings& b) {
        if (!doc.is_object()) return fail("top level", "expected an object with \"axes\" and \"buttons\"");
        for (const auto& [section, entries] : doc.items()) {
            if (section != "axes" && section != "buttons") return fail(section, "unknown section");
            if (!entries.is_object()) return fail(section, "expected an object of named entries");
            for (const auto& [name, entry] : entries.items()) {
                std::string where = section + "." + name;
                if (section == "axes") {
                    // Starts from a blank binding, not the default one: a "Horizontal" entry with
                    // just "padAxis" loses its keys, while its dead zone stays 0.2. A name unknown
                    // to the defaults is added.
                    AxisBinding a;
                    if (!axis(entry, where, a)) return false;
                    b.axes[name] = std::move(a);
                } else {
                    ButtonBinding btn;
                    if (!button(entry, where, btn)) return false;
                    b.buttons[name] = std::move(btn);
                }
            }
        }
        return true;
    }
};

}  // namespace

// Matches exact lower case, without the lower-casing that the bindings reader does: "DpLeft" fails
// here but passes in a file.
bool isPadButton(std::string_view name) { return listed(kPadButtons, name); }
bool isPadAxis(std::string_view name) { return listed(kPadAxes, name); }

std::optional<Bindings> loadBindings(const std::string& path, std::string& error,
                                     const std::function<bool(const std::string&)>& isKeyName) {
    std::string why;
    std::optional<std::string> text = readFile(path, &why);
    if (!text) {
        error = path + ": the bindings file " + why;
        return std::nullopt;
    }
    // Comments are allowed in the file, as parseJson() accepts them by default.
    std::optional<json> parsed = parseJson(*text, why);
    if (!parsed) {
        error = path + ": " + why;
        return std::nullopt;
    }
    const json& doc = *parsed;
    Bindings b = Bindings::defaults();
    BindingsReader reader{path, isKeyName, {}};
    // read() fills b as it goes, so a fault can leave it half changed; returning nothing keeps
    // that from the caller.
    if (!reader.read(doc, b)) {
        error = std::move(reader.error);
        return std::nullopt;
    }
    return b;
}

}  // namespace ew
