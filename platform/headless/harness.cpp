/*
 * Turns an input script into events and plays them into an engine that runs without a window.
 * parseInputScript checks the text and yields events in frame order, and setScript hands them to
 * the harness. Before each stepped frame the events now due change the held state (raw_, fingers_,
 * taps_) or call an object's operation at once; then the screen input goes to the UI, and the
 * engine runs its frame with raw_. Held state stays until a later event lets it go. The dump
 * functions read the engine's state and write it as JSON.
 */
#include "platform/headless/harness.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/core/files.h"
#include "platform/core/room_library.h"
#include "platform/services.h"

namespace ew {

namespace {

// A whole word as a number; false when it is not one. `finite` is false for
// nan, inf and numbers beyond a float (1e39), which the caller refuses.
bool number(const std::string& w, float& out, bool& finite) {
    // Parsed as a double so that a number too big for a float still counts as a number: 1e39 gives
    // true with finite false, while 12abc gives false because the parse stops at the a. from_chars
    // takes no leading plus sign, so +1 is not a number here.
    double d = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), d);
    if (p != w.data() + w.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) return false;
    // The range is tested before the cast below, since converting a double beyond the float range
    // is undefined.
    finite = ec == std::errc() && std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
    out = finite ? float(d) : 0.f;
    return true;
}

// Like number(), for whole words only. A word too large for an int gives true with inRange false
// and leaves out as it was. A word like 1.5 gives false but has already put 1 in out, so out
// counts only when both results are true.
bool integer(const std::string& w, int& out, bool& inRange) {
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    if (p != w.data() + w.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) return false;
    inRange = ec == std::errc();
    return true;
}

// The shortest text that reads back as the same float.
std::string shortest(float v) {
    // Room enough for the shortest form of any float, with sign and exponent: 0.1f becomes 0.1,
    // not 0.100000001.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

// A call's argument as the operation gets it: an int, a float or text.
OpArg callArg(const std::string& a) {
    // The order decides the type: 3 becomes an int, 3.5 a float, and 3000000000, too large for an
    // int, falls through to a float. Words such as nan or door stay text.
    int i = 0;
    bool inRange = false;
    if (integer(a, i, inRange) && inRange) return i;
    float f = 0;
    bool finite = false;
    if (number(a, f, finite) && finite) return f;
    return a;
}

}  // namespace

// Stops at the first bad line: error then names the label and line, and no events are returned,
// not even the good ones before it. On success error is left untouched.
std::optional<std::vector<ScriptEvent>> parseInputScript(const std::string& text, const std::string& label,
                                                         std::string& error) {
    std::vector<ScriptEvent> out;
    int lineNo = 0;
    auto bad = [&](const std::string& why) {
        error = label + ":" + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    if (text.size() > kMaxScriptBytes) return bad("the script is larger than 16 MiB");
    std::map<int, int> fingersDown;  // finger -> the line it went down on
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        ++lineNo;
        // A # starts a comment wherever it stands, so no name or argument can hold one.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::vector<std::string> words;
        for (std::string w; ls >> w;) words.push_back(w);
        if (words.empty()) continue;
        ScriptEvent ev;
        bool inRange = false;
        // An oversized number leaves ev.frame at 0 and so passes this test; the range check below
        // then reports it with its own message.
        if (!integer(words[0], ev.frame, inRange) || ev.frame < 0)
            return bad("expected a frame number, not \"" + words[0] + "\"");
        if (!inRange) return bad("the frame number " + words[0] + " is out of range (0 to 2147483647)");
        // Equal frames are allowed and keep their order in the text. applyScript depends on this
        // order, as it stops at the first event that is not yet due.
        if (!out.empty() && ev.frame < out.back().frame) return bad("frames must not go backwards");
        // The words call and finger in second place choose the form of the line, so a value line
        // cannot have a name that begins with either as a whole word.
        if (words.size() >= 2 && words[1] == "call") {
            if (words.size() < 4 || words.size() > 5) return bad("expected: FRAME call OBJECT OPERATION [ARGUMENT]");
            ev.kind = ScriptEvent::Kind::Call;
            ev.name = words[2];
            ev.op = words[3];
            if (words.size() == 5) {
                float f = 0;
                bool finite = false;
                // Only words that read as numbers are held to the limit. Other text passes as it
                // is, and the word is stored unconverted until callArg picks its type at play
                // time.
                if (number(words[4], f, finite) && (!finite || std::fabs(f) > kMaxScriptArg))
                    return bad("expected a finite number from -1e9 to 1e9 as the argument, not \"" + words[4] + "\"");
                ev.arg = words[4];
            }
        } else if (words.size() >= 2 && words[1] == "finger") {
            ev.kind = ScriptEvent::Kind::Finger;
            if (words.size() < 4) return bad("expected: FRAME finger N down X Y, FRAME finger N move X Y or FRAME finger N up");
            if (!integer(words[2], ev.finger, inRange) || !inRange || ev.finger < 0 || ev.finger > kMaxFinger)
                return bad("expected a finger number from 0 to " + std::to_string(kMaxFinger) + ", not \"" + words[2] + "\"");
            const std::string& what = words[3];
            if (what == "up") {
                if (words.size() != 4) return bad("expected: FRAME finger N up");
                ev.touch = ScriptEvent::Touch::Up;
            } else if (what == "down" || what == "move") {
                if (words.size() != 6) return bad("expected: FRAME finger N " + what + " X Y");
                ev.touch = what == "down" ? ScriptEvent::Touch::Down : ScriptEvent::Touch::Move;
                for (int k = 0; k < 2; ++k) {
                    float v = 0;
                    bool finite = false;
                    if (!number(words[4 + k], v, finite) || !finite || std::fabs(v) > kMaxScriptPoint)
                        return bad("expected a point on the virtual screen (-4096 to 4096 units), not \"" + words[4 + k] +
                                   "\"");
                    (k == 0 ? ev.point.x : ev.point.y) = v;
                }
            } else {
                return bad("a finger goes down, move or up, not \"" + what + "\"");
            }
            // Down needs the finger up, move and up need it down. The line is remembered so that a
            // second down can point to the first.
            const auto down = fingersDown.find(ev.finger);
            if (ev.touch == ScriptEvent::Touch::Down && down != fingersDown.end())
                return bad("finger " + words[2] + " is already down (since line " + std::to_string(down->second) + ")");
            if (ev.touch != ScriptEvent::Touch::Down && down == fingersDown.end())
                return bad("finger " + words[2] + " is not down");
            if (ev.touch == ScriptEvent::Touch::Down) fingersDown[ev.finger] = lineNo;
            if (ev.touch == ScriptEvent::Touch::Up) fingersDown.erase(ev.finger);
        } else {
            // Names may hold spaces ("key:right shift", "Joystic RightShift 1"):
            // everything between the frame and the value is the name.
            if (words.size() < 3) return bad("expected: FRAME NAME VALUE");
            ev.name = words[1];
            // Joins the middle words with single spaces: "120 key:right shift 1" gives the name
            // "key:right shift" and leaves 1 as the value. Longer runs of blanks in a name shrink
            // to one.
            for (size_t w = 2; w + 1 < words.size(); ++w) ev.name += " " + words[w];
            const std::string& v = words.back();
            const bool key = ev.name.rfind("key:", 0) == 0, pad = ev.name.rfind("pad:", 0) == 0;
            if ((key || pad) && ev.name.size() == 4) return bad("expected a name after \"" + ev.name + "\"");
            const bool padAxis = pad && isPadAxis(ev.name.substr(4));
            if (pad && !padAxis && !isPadButton(ev.name.substr(4)))
                return bad("unknown pad button or axis \"" + ev.name.substr(4) +
                           "\" (SDL game controller names: a, b, x, dpleft, leftx, ...)");
            bool finite = false;
            if (!number(v, ev.value, finite) || !finite || ev.value < -1 || ev.value > 1)
                return bad("expected a value from -1 to 1, not \"" + v + "\"");
            // Keys and pad buttons are either held or not, so 0.5 is refused for them. Pad axes
            // and names without a prefix may take any value from -1 to 1.
            if ((key || (pad && !padAxis)) && ev.value != 0 && ev.value != 1)
                return bad("expected 1 (held) or 0 (let go) for " + ev.name + ", not \"" + v + "\"");
        }
        out.push_back(std::move(ev));
    }
    return out;
}

std::optional<std::string> readInputScript(const std::string& path, std::string& error) {
    std::string why;
    std::optional<std::string> text = readFile(path, &why, kMaxScriptBytes);
    if (!text) error = path + ": " + why;
    return text;
}

// Writes the line forms that parseInputScript reads. Numbers go through shortest(), so a value
// keeps its exact float when read back.
std::string formatScriptEvent(const ScriptEvent& ev) {
    std::string s = std::to_string(ev.frame) + " ";
    switch (ev.kind) {
    case ScriptEvent::Kind::Value: return s + ev.name + " " + shortest(ev.value);
    case ScriptEvent::Kind::Call: return s + "call " + ev.name + " " + ev.op + (ev.arg ? " " + *ev.arg : "");
    case ScriptEvent::Kind::Finger:
        s += "finger " + std::to_string(ev.finger);
        if (ev.touch == ScriptEvent::Touch::Up) return s + " up";
        return s + (ev.touch == ScriptEvent::Touch::Down ? " down " : " move ") + shortest(ev.point.x) + " " + shortest(ev.point.y);
    }
    return s;
}

// Types are registered once the engine, which owns the registry, exists and before the caller can
// load a room through this harness. An empty function registers nothing.
Harness::Harness(Options opts, const Registration& registerTypes) {
    EngineConfig cfg;
    cfg.dataDir = opts.dataDir;
    cfg.prefsPath = opts.prefsPath;
    cfg.seed = opts.seed;
    cfg.headless = true;
    cfg.touchControls = opts.touchControls;
    engine_ = std::make_unique<Engine>(cfg);
    if (registerTypes) registerTypes(engine_->registry());
}

// Rewinds the script but not frame_ or the input already held. With frame_ at 10, events for
// frames 0 and 5 are both applied at the next step, and one for 12 waits until frame_ is 12.
void Harness::setScript(std::vector<ScriptEvent> events) {
    script_ = std::move(events);
    next_ = 0;
}

void Harness::applyScript() {
    while (next_ < script_.size() && script_[next_].frame <= frame_) apply(script_[next_++]);
}

void Harness::apply(const ScriptEvent& ev) {
    switch (ev.kind) {
    case ScriptEvent::Kind::Call: {
        // The name is tried as a path first, then through findAny.
        GameObject* obj = engine_->scene().findPath(ev.name);
        if (!obj) obj = engine_->scene().findAny(ev.name);
        OpArg arg;
        if (ev.arg) arg = callArg(*ev.arg);
        // A missing object or a refused call is logged as an error and the run goes on. A call
        // that works has its effect here, before the frame runs.
        if (!obj || !obj->call(ev.op, arg))
            engine_->log().error("input script, frame " + std::to_string(ev.frame) + ": cannot call " + ev.op + " on \"" +
                                 ev.name + "\"");
        return;
    }
    case ScriptEvent::Kind::Finger:
        switch (ev.touch) {
        case ScriptEvent::Touch::Down:
            fingers_[ev.finger] = ev.point;
            // Marks the finger as not yet shown to the UI, so that an up before the next
            // feedScreen can be told from the end of a longer press.
            fresh_.insert(ev.finger);
            break;
        case ScriptEvent::Touch::Move:
            // A move of a finger that is not down is ignored; events given straight to apply()
            // have not been through the parser's checks.
            if (fingers_.count(ev.finger)) fingers_[ev.finger] = ev.point;
            break;
        case ScriptEvent::Touch::Up:
            // Down and up before a frame saw it: a tap.
            if (auto it = fingers_.find(ev.finger); it != fingers_.end() && fresh_.count(ev.finger))
                taps_[ev.finger] = it->second;
            fingers_.erase(ev.finger);
            break;
        }
        return;
    case ScriptEvent::Kind::Value: break;
    }
    // Zero means let go for every kind of value, so entries are erased rather than stored as 0.
    // For buttons and keys, any other value means held.
    const bool on = ev.value != 0;
    if (ev.name.rfind("key:", 0) == 0) {
        std::string key = ev.name.substr(4);
        if (on) raw_.keys.insert(key); else raw_.keys.erase(key);
    } else if (ev.name.rfind("pad:", 0) == 0) {
        std::string pad = ev.name.substr(4);
        if (isPadAxis(pad)) {
            if (on) raw_.padAxes[pad] = ev.value; else raw_.padAxes.erase(pad);
        } else {
            if (on) raw_.padButtons.insert(pad); else raw_.padButtons.erase(pad);
        }
    } else if (engine_->input().bindings().axes.count(ev.name)) {
        // Names without a prefix are axes if the input bindings list them as such, and buttons
        // otherwise.
        if (on) raw_.forcedAxes[ev.name] = ev.value; else raw_.forcedAxes.erase(ev.name);
    } else {
        if (on) raw_.forcedButtons.insert(ev.name); else raw_.forcedButtons.erase(ev.name);
    }
}

void Harness::feedScreen() {
    UiState& ui = engine_->presenter().ui();
    // Only while the harness's own fingers are in play (down, or just lifted):
    // tests that set the UI's pointers themselves keep them.
    const bool fingers = !fingers_.empty() || !taps_.empty();
    // fingersShown_ keeps the updates going after the last finger lifts. If it lifts before frame
    // 20, that frame's update marks the pointer released, the one for frame 21 drops it, and from
    // frame 22 the pointers are left alone.
    if (fingers || fingersShown_) {
        ui.updatePointers(fingers_, taps_);
        fingersShown_ = fingers || !ui.pointers.empty();
    }
    // Taps and fresh marks last for one frame; kept longer, a tap would be pressed again in the
    // next.
    taps_.clear();
    fresh_.clear();
    // The second test gives one more update after the last button is let go, which empties padHeld
    // and padPressed.
    if (!raw_.padButtons.empty() || !ui.padHeld.empty()) ui.updatePadButtons(raw_.padButtons);
}

void Harness::step(int frames) {
    // The order matters: events for frame N must reach raw_ and the UI before the engine runs
    // frame N. Once a quit is requested, the remaining frames are not run and frame_ stays put.
    for (int i = 0; i < frames && !engine_->quitRequested(); ++i) {
        applyScript();
        feedScreen();
        engine_->frame(raw_);
        ++frame_;
    }
}

nlohmann::json Harness::dumpObject(const GameObject& obj) {
    nlohmann::json j;
    j["name"] = obj.name;
    j["path"] = obj.path();
    j["tag"] = obj.tag;
    j["active"] = obj.activeInHierarchy();
    Vec3 p = obj.position();
    j["position"] = {p.x, p.y, p.z};
    j["scale"] = {obj.localScale.x, obj.localScale.y, obj.localScale.z};
    nlohmann::json bs = nlohmann::json::object();
    for (auto& b : obj.behaviours()) {
        nlohmann::json fields = nlohmann::json::object();
        // Values come from the fields each type has registered, so a member that its type does not
        // declare is absent from the dump.
        for (const FieldInfo& f : b->type().fields) fields[f.name] = f.write(*b);
        bs[b->type().name] = std::move(fields);
    }
    j["behaviours"] = std::move(bs);
    return j;
}

// With the library's default handler, a byte that is not UTF-8 would throw instead of giving a
// dump.
std::string Harness::dumpText() const {
    // Text of the save, the log or the objects need not be UTF-8: such bytes are written as U+FFFD.
    return dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

nlohmann::json Harness::dump() const {
    nlohmann::json j;
    const Time& t = engine_->time();
    j["time"] = {{"frame", t.frameCount}, {"gameTime", t.gameTime}, {"timeScale", t.timeScale}};
    j["room"] = engine_->currentRoom();
    j["prefs"] = engine_->prefs().toJson();
    j["log"] = engine_->log().lines();
    nlohmann::json objs = nlohmann::json::array();
    // Walks down from each root and leaves out objects already marked destroyed that are still in
    // the scene.
    for (auto& r : engine_->scene().roots())
        r->visit([&](GameObject& o) {
            if (!o.destroyed()) objs.push_back(dumpObject(o));
        });
    j["objects"] = std::move(objs);
    return j;
}

}  // namespace ew
