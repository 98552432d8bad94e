#include "platform/headless/harness.h"

#include <charconv>
#include <sstream>

#include "platform/core/room_library.h"

namespace ew {

std::optional<std::vector<ScriptEvent>> parseInputScript(const std::string& text, const std::string& label,
                                                         std::string& error) {
    std::vector<ScriptEvent> out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto bad = [&](const std::string& why) {
        error = label + ":" + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::vector<std::string> words;
        for (std::string w; ls >> w;) words.push_back(w);
        if (words.empty()) continue;
        ScriptEvent ev;
        auto [p, ec] = std::from_chars(words[0].data(), words[0].data() + words[0].size(), ev.frame);
        if (ec != std::errc() || p != words[0].data() + words[0].size() || ev.frame < 0)
            return bad("expected a frame number, not \"" + words[0] + "\"");
        if (!out.empty() && ev.frame < out.back().frame) return bad("frames must not go backwards");
        if (words.size() >= 2 && words[1] == "call") {
            if (words.size() < 4 || words.size() > 5) return bad("expected: FRAME call OBJECT OPERATION [ARGUMENT]");
            ev.kind = ScriptEvent::Kind::Call;
            ev.name = words[2];
            ev.op = words[3];
            if (words.size() == 5) ev.arg = words[4];
        } else {
            if (words.size() != 3) return bad("expected: FRAME NAME VALUE");
            ev.name = words[1];
            const std::string& v = words[2];
            auto [q, ec2] = std::from_chars(v.data(), v.data() + v.size(), ev.value);
            if (ec2 != std::errc() || q != v.data() + v.size() || ev.value < -1 || ev.value > 1)
                return bad("expected a value from -1 to 1, not \"" + v + "\"");
        }
        out.push_back(std::move(ev));
    }
    return out;
}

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

void Harness::setScript(std::vector<ScriptEvent> events) {
    script_ = std::move(events);
    next_ = 0;
}

void Harness::applyScript() {
    while (next_ < script_.size() && script_[next_].frame <= frame_) {
        const ScriptEvent& ev = script_[next_++];
        if (ev.kind == ScriptEvent::Kind::Call) {
            GameObject* obj = engine_->scene().findPath(ev.name);
            if (!obj) obj = engine_->scene().findAny(ev.name);
            OpArg arg;
            if (ev.arg) {
                int i = 0;
                float f = 0;
                const std::string& a = *ev.arg;
                if (auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), i); ec == std::errc() && p == a.data() + a.size())
                    arg = i;
                else if (auto [q, ec2] = std::from_chars(a.data(), a.data() + a.size(), f); ec2 == std::errc() && q == a.data() + a.size())
                    arg = f;
                else
                    arg = a;
            }
            if (!obj || !obj->call(ev.op, arg))
                engine_->log().error("input script, frame " + std::to_string(ev.frame) + ": cannot call " + ev.op +
                                     " on \"" + ev.name + "\"");
            continue;
        }
        bool on = ev.value != 0;
        if (ev.name.rfind("key:", 0) == 0) {
            std::string key = ev.name.substr(4);
            if (on) raw_.keys.insert(key); else raw_.keys.erase(key);
        } else if (engine_->input().bindings().axes.count(ev.name)) {
            if (on) raw_.forcedAxes[ev.name] = ev.value; else raw_.forcedAxes.erase(ev.name);
        } else {
            if (on) raw_.forcedButtons.insert(ev.name); else raw_.forcedButtons.erase(ev.name);
        }
    }
}

void Harness::step(int frames) {
    for (int i = 0; i < frames && !engine_->quitRequested(); ++i) {
        applyScript();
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
        for (const FieldInfo& f : b->type().fields) fields[f.name] = f.write(*b);
        bs[b->type().name] = std::move(fields);
    }
    j["behaviours"] = std::move(bs);
    return j;
}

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
    for (auto& r : engine_->scene().roots())
        r->visit([&](GameObject& o) {
            if (!o.destroyed()) objs.push_back(dumpObject(o));
        });
    j["objects"] = std::move(objs);
    return j;
}

}  // namespace ew
