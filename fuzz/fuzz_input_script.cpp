// Feeds arbitrary bytes to the input script parser, and what it accepts to
// the harness playing it over touch controls. A refusal must name the file
// and line; whatever is accepted must hold only finite values in range, read
// back the same once written out, and play without a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/room_library.h"
#include "platform/headless/harness.h"

namespace {

// A jump button that holds "Jump", a joystick and a plain button, on a 640 x 360 screen.
constexpr std::string_view kRoom = R"({"objects": [
  {"name": "Canvas", "behaviours": [{"type": "UIRect", "stretch": true, "size": [0, 0]}], "children": [
    {"name": "jump", "behaviours": [
      {"type": "UIRect", "anchor": [1, 0], "pivot": [1, 0], "offset": [-20, 20], "size": [60, 60]},
      {"type": "UIButton", "input": "Jump", "navigable": false}]},
    {"name": "ok", "behaviours": [{"type": "UIRect", "size": [120, 40]}, {"type": "UIButton"}]},
    {"name": "stick", "behaviours": [
      {"type": "UIRect", "anchor": [0, 0], "pivot": [0, 0], "offset": [20, 20], "size": [100, 100]},
      {"type": "UIJoystick"}]}
  ]}]})";

bool inRange(const ew::ScriptEvent& ev) {
    if (ev.frame < 0) return false;
    switch (ev.kind) {
    case ew::ScriptEvent::Kind::Value: return std::isfinite(ev.value) && ev.value >= -1 && ev.value <= 1;
    case ew::ScriptEvent::Kind::Finger:
        return ev.finger >= 0 && ev.finger <= ew::kMaxFinger && std::isfinite(ev.point.x) && std::isfinite(ev.point.y) &&
               std::fabs(ev.point.x) <= ew::kMaxScriptPoint && std::fabs(ev.point.y) <= ew::kMaxScriptPoint;
    case ew::ScriptEvent::Kind::Call: return !ev.name.empty() && !ev.op.empty();
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto events = ew::parseInputScript(text, "fuzz.txt", error);
    if (!events) {
        if (error.rfind("fuzz.txt:", 0) != 0) std::abort();  // a refusal names the file and line
        return 0;
    }
    std::string written;
    for (const ew::ScriptEvent& ev : *events) {
        if (!inRange(ev)) std::abort();
        written += ew::formatScriptEvent(ev) + "\n";
    }
    auto again = ew::parseInputScript(written, "again.txt", error);
    if (!again || again->size() != events->size()) std::abort();
    for (size_t i = 0; i < events->size(); ++i)
        if (ew::formatScriptEvent((*again)[i]) != ew::formatScriptEvent((*events)[i])) std::abort();

    // Played a frame after each event, over the touch controls, by a harness
    // of its own (no finger stays down for the next input).
    ew::Harness harness(ew::Harness::Options{});
    ew::Engine& e = harness.engine();
    e.log().quiet = true;
    if (!e.rooms().loadFromText("fuzz_room.json", kRoom, e)) std::abort();
    for (size_t i = 0; i < events->size() && i < 64; ++i) {
        harness.apply((*events)[i]);
        harness.step(1);
    }
    return 0;
}
