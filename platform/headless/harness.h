#pragma once
// The headless harness: the real game without a window or sound device, driven
// by scripted input for a number of frames, with a state dump at the end.
// The game executable's --headless mode and the tests both use it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace ew {

// One line of an input script.
struct ScriptEvent {
    int frame = 0;
    enum class Kind { Value, Call } kind = Kind::Value;
    std::string name;   // button, axis, "key:NAME", or the object path of a call
    float value = 0;    // for values
    std::string op;     // for calls
    std::optional<std::string> arg;
};

// Parses the text format of platform/README.md. Fills `error` ("walk.txt:3: ...") on a bad line.
std::optional<std::vector<ScriptEvent>> parseInputScript(const std::string& text, const std::string& label,
                                                         std::string& error);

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
    int frame() const { return frame_; }

    // Everything a test or a bug report needs to see.
    nlohmann::json dump() const;
    // The dump as the --dump file holds it (indented JSON, bytes that are not UTF-8 replaced).
    std::string dumpText() const;
    static nlohmann::json dumpObject(const GameObject& obj);

private:
    void applyScript();
    std::unique_ptr<Engine> engine_;
    RawInput raw_;
    std::vector<ScriptEvent> script_;
    size_t next_ = 0;
    int frame_ = 0;
};

}  // namespace ew
