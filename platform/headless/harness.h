#pragma once
// The headless harness: the real game without a window or sound device, driven
// by scripted input for a number of frames, with a state dump at the end.
// The game executable's --headless mode and the tests both use it.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace ew {

// One line of an input script.
struct ScriptEvent {
    int frame = 0;
    enum class Kind { Value, Call, Finger } kind = Kind::Value;
    std::string name;   // button, axis, "key:NAME", "pad:NAME", or the object path of a call
    float value = 0;    // for values
    std::string op;     // for calls
    std::optional<std::string> arg;
    // For fingers: which one, what it does, and where on the virtual screen
    // (units, origin at the lower-left corner, y up; not for Up).
    enum class Touch { Down, Move, Up } touch = Touch::Down;
    int finger = 0;
    Vec2 point;
};

// Sane bounds of a script: beyond them a script is refused, not played.
constexpr size_t kMaxScriptBytes = size_t(16) << 20;  // 16 MiB
constexpr float kMaxScriptPoint = 4096;              // |x|, |y| of a finger, in units
constexpr int kMaxFinger = 1023;                     // finger numbers 0 ... this
constexpr float kMaxScriptArg = 1e9f;                // |number| given to a call

// Parses the text format of platform/README.md. Fills `error` ("walk.txt:3: ...") on a bad line.
std::optional<std::vector<ScriptEvent>> parseInputScript(const std::string& text, const std::string& label,
                                                         std::string& error);
// Reads a script file whole, refusing one larger than kMaxScriptBytes (or one
// that never ends, like /dev/zero) with a message naming the file.
std::optional<std::string> readInputScript(const std::string& path, std::string& error);
// One event as a script line (without the frame's line end): "120 pad:a 1".
std::string formatScriptEvent(const ScriptEvent& ev);

class Harness {
public:
    struct Options {
        std::string dataDir;     // empty: the build's data folder
        std::string prefsPath;   // empty: an in-memory store
        uint64_t seed = 0x5eed;
        bool touchControls = false;
    };
    using Registration = std::function<void(Registry&)>;

    explicit Harness(Options opts, const Registration& registerTypes = {});
    Engine& engine() const { return *engine_; }

    bool loadRoom(const std::string& name) { return engine_->loadRoomNow(name); }
    void setScript(std::vector<ScriptEvent> events);
    // Steps frames, feeding the script by frame number (counted from the harness's start).
    void step(int frames = 1);
    // Input held for the next frames, set directly (tests).
    RawInput& input() { return raw_; }
    // Applies one script event now, for the next frame (its frame number is not looked at).
    void apply(const ScriptEvent& ev);
    int frame() const { return frame_; }

    // Everything a test or a bug report needs to see.
    nlohmann::json dump() const;
    // The dump as the --dump file holds it (indented JSON, bytes that are not UTF-8 replaced).
    std::string dumpText() const;
    static nlohmann::json dumpObject(const GameObject& obj);

private:
    void applyScript();
    // Hands the fingers and the pad's buttons to the UI as the window's event loop does.
    void feedScreen();
    std::unique_ptr<Engine> engine_;
    RawInput raw_;
    std::map<int64_t, Vec2> fingers_, taps_;  // fingers down; fingers down and up since the last frame
    std::set<int64_t> fresh_;                 // fingers that went down since the last frame
    bool fingersShown_ = false;               // the UI's pointers came from these fingers last frame
    std::set<std::string> padBefore_;
    std::vector<ScriptEvent> script_;
    size_t next_ = 0;
    int frame_ = 0;
};

}  // namespace ew
