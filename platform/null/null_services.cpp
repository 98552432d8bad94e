// Services for headless runs and tests: nothing on screen, silence, and the
// parts every implementation shares (pointer edges, the achievements store).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/services.h"

namespace ew {

// Works out press and release edges by comparing last frame's pointers with the fingers now held,
// so it must run once per frame. A finger held for two updates is pressed and down in the first,
// only down in the second, released at its last position in the third, and gone in the fourth.
void UiState::updatePointers(const std::map<int64_t, Vec2>& held, const std::map<int64_t, Vec2>& taps) {
    std::vector<ScreenPointer> next;
    for (const ScreenPointer& p : pointers) {
        if (!p.down) continue;  // released last frame: gone now
        auto it = held.find(p.id);
        ScreenPointer q = p;
        q.pressed = false;
        if (it == held.end()) {
            q.down = false;
            q.released = true;
        } else {
            q.position = it->second;
        }
        next.push_back(q);
    }
    // Fingers without a live pointer start one, with down and pressed set.
    for (auto& [id, pos] : held) {
        bool known = false;
        for (const ScreenPointer& p : next) known = known || (p.id == id && p.down);
        if (!known) next.push_back(ScreenPointer{id, pos, true, true, false});
    }
    // A tap is pressed and released in the same update and not down, so the next update drops it.
    // If the finger is down again by now, it is shown as held instead.
    for (auto& [id, pos] : taps)
        if (!held.count(id)) next.push_back(ScreenPointer{id, pos, false, true, true});
    pointers = std::move(next);
}

// padPressed holds only the buttons new since the last call: with a held before and a and b now,
// it is just b. Calling it again with the same set clears padPressed.
void UiState::updatePadButtons(const std::set<std::string>& held) {
    padPressed.clear();
    for (const std::string& b : held)
        if (!padHeld.count(b)) padPressed.insert(b);
    padHeld = held;
}

// Draws nothing, but still drives the achievements, whose start-up and notices advance only in
// frame().
void Presenter::render(Engine& engine) { engine.achievements().frame(engine); }

// Only looping voices are remembered. A one-shot gets a number of its own but reads as already
// finished, so code waiting for its end goes on at once.
AudioDevice::Voice AudioDevice::play(const std::string&, float, bool loop, bool) {
    Voice v = nextVoice_++;
    if (loop) nullVoices_[v] = NullVoice{true, false};
    return v;
}
void AudioDevice::stop(Voice v) { nullVoices_.erase(v); }
void AudioDevice::pause(Voice v) {
    if (auto it = nullVoices_.find(v); it != nullVoices_.end()) it->second.paused = true;
}
void AudioDevice::resume(Voice v) {
    if (auto it = nullVoices_.find(v); it != nullVoices_.end()) it->second.paused = false;
}
// A paused loop is not playing but is paused; a stopped or unknown voice is neither.
bool AudioDevice::isPlaying(Voice v) const {
    auto it = nullVoices_.find(v);
    return it != nullVoices_.end() && !it->second.paused;
}
bool AudioDevice::isPaused(Voice v) const {
    auto it = nullVoices_.find(v);
    return it != nullVoices_.end() && it->second.paused;
}

void AppServices::quit(Engine& engine) { engine.requestQuit(); }

// An empty path keeps the achievements in memory only. A store that cannot be read or has the
// wrong shape leaves a message in problem_ and an empty set, and entries that are not strings are
// skipped.
Achievements::Achievements(std::string storePath) : path_(std::move(storePath)) {
    if (path_.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;  // first run: nothing unlocked yet
    std::string error;
    std::optional<std::string> text = readFile(path_, &error);
    std::optional<nlohmann::json> parsed = text ? parseJson(*text, error) : std::nullopt;
    if (!parsed) {
        problem_ = path_ + ": " + error + "; starting with none";
        return;
    }
    const nlohmann::json& j = *parsed;
    if (!j.is_object() || !j.contains("unlocked") || !j["unlocked"].is_array()) {
        problem_ = path_ + ": not an achievements file (expected {\"unlocked\": [names]}); starting with none";
        return;
    }
    for (auto& n : j["unlocked"])
        if (n.is_string()) unlocked_.insert(n.get<std::string>());
}

// Only asks for the start; frame() finishes it and tells the listeners in a later frame, never
// inside this call.
void Achievements::initialize(const AchievementSwitches& switches) {
    switches_ = switches;
    initPending_ = true;
    initFrame_ = ~uint64_t(0);  // set by the next frame() call
}

int Achievements::subscribeInitialized(Listener l) {
    int id = nextListener_++;
    listeners_[id] = std::move(l);
    return id;
}

void Achievements::unsubscribeInitialized(int id) { listeners_.erase(id); }

// True only the first time a name is unlocked; an empty or known name changes nothing. A failed
// save shows up in problem_, and the unlock still counts for this run.
bool Achievements::unlock(const std::string& name) {
    if (name.empty() || !unlocked_.insert(name).second) return false;
    save();
    noticeQueue_.push_back("Achievement unlocked: " + name);
    return true;
}

void Achievements::frame(Engine& engine) {
    uint64_t now = engine.time().frameCount;
    // Further calls within one frame do nothing, so the notice timer is not run down twice.
    if (now == lastFrame_) return;
    lastFrame_ = now;
    if (initPending_) {
        // If the first call after initialize() is for frame 7, 7 is recorded here and the
        // listeners are told at the next call with a higher count, normally in frame 8.
        if (initFrame_ == ~uint64_t(0)) {
            initFrame_ = now;  // the frame initialize() was called in
        } else if (now > initFrame_) {
            initPending_ = false;
            initialized_ = true;
            // Listeners may unsubscribe themselves while being told.
            auto copy = listeners_;
            // The lookup in listeners_ skips one that an earlier listener has just removed. One
            // added meanwhile is not in the copy and is not called in this round.
            for (auto& [id, l] : copy)
                if (listeners_.count(id) && l) l(true);
        }
    }
    // Uses unscaled time, so notices still run out while the game's time scale is 0.
    if (noticeLeft_ > 0) noticeLeft_ -= engine.time().unscaledDeltaTime;
    if (noticeLeft_ <= 0) {
        notice_.clear();
        noticeLeft_ = 0;
        // Notices show one at a time in the order of unlocking, each with the full kNoticeSeconds.
        if (!noticeQueue_.empty()) {
            notice_ = noticeQueue_.front();
            noticeQueue_.erase(noticeQueue_.begin());
            noticeLeft_ = kNoticeSeconds;
        }
    }
}

void Achievements::save() {
    if (path_.empty()) return;
    nlohmann::json j;
    j["unlocked"] = nlohmann::json::array();
    for (auto& n : unlocked_) j["unlocked"].push_back(n);
    // Written beside the store and then renamed over it, so the old file is not cut short while
    // the new one is being written. The inner block closes the stream before the rename.
    std::string tmp = path_ + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) { problem_ = path_ + ": cannot write"; return; }
        out << j.dump(2) << "\n";
        if (!out) { problem_ = path_ + ": cannot write"; return; }
    }
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) problem_ = path_ + ": cannot replace";
}

std::unique_ptr<Presenter> makeNullPresenter() { return std::make_unique<Presenter>(); }
std::unique_ptr<AudioDevice> makeNullAudio() { return std::make_unique<AudioDevice>(); }
std::unique_ptr<AppServices> makeNullApp() { return std::make_unique<AppServices>(); }
std::unique_ptr<Achievements> makeNullAchievements() { return std::make_unique<Achievements>(); }
std::unique_ptr<Achievements> makeLocalAchievements(const std::string& storePath) {
    return std::make_unique<Achievements>(storePath);
}

}  // namespace ew
