/*
 * Turns JSON animation sets into clip tables and plays them on an object, choosing the clip from
 * one integer parameter. A parsed set is shared and not changed afterwards, and the player keeps
 * raw pointers into its clips, so set_ has to outlive clip_ and leadsTo_. enterState picks a clip,
 * enter resets the clock and shows its first frame, and advance steps through the rest and fires
 * their events. An event can call back and change the clip, so generation_ is compared after
 * events have fired. lateUpdate ties this together: set, parameter, facing, then time.
 */
#include "platform/render/animator.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/render/pictures.h"
#include "platform/render/sprite.h"
#include "platform/render/ui.h"

namespace ew {

// The pointer stays good as long as the set does, since a std::map does not move its entries. An
// unknown name gives nullptr.
const AnimClip* AnimSet::clip(const std::string& name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

// Stops at the first problem, names the entry in error and returns nullptr; the comma in the
// return lines assigns the message first and then yields the null. Clips are read in one pass and
// their references checked in a second, because a clip may name another that is read after it.
std::shared_ptr<const AnimSet> parseAnimSet(const std::string& text, const std::string& path, std::string& error) {
    std::string why;
    std::optional<Json> parsed = parseJson(text, why);
    if (!parsed || !parsed->is_object()) {
        error = path + ": " + (parsed ? "expected an object" : why);
        return nullptr;
    }
    const Json& j = *parsed;
    // Frame numbers and event frames: whole numbers from 0 up to this.
    constexpr long long kMaxFrame = 100000;
    auto set = std::make_shared<AnimSet>();
    set->path = path;
    if (j.contains("sheet")) {
        if (!j["sheet"].is_string()) return error = path + ": sheet: expected a file name", nullptr;
        set->sheet = siblingPath(path, j["sheet"].get<std::string>());
    }
    if (j.contains("parameter")) {
        if (!j["parameter"].is_string()) return error = path + ": parameter: expected a name", nullptr;
        set->parameter = j["parameter"].get<std::string>();
    }
    if (!j.contains("clips") || !j["clips"].is_object() || j["clips"].empty())
        return error = path + ": clips: expected {name: clip}", nullptr;
    for (auto& [name, c] : j["clips"].items()) {
        std::string where = path + ": clips." + name;
        if (!c.is_object()) return error = where + ": expected {frames, fps, loop}", nullptr;
        AnimClip clip;
        clip.name = name;
        // An empty list is refused because enter shows position 0 at once and advance divides by
        // the frame count.
        if (!c.contains("frames") || !c["frames"].is_array() || c["frames"].empty())
            return error = where + ".frames: expected a list of frame numbers", nullptr;
        for (auto& f : c["frames"]) {
            long long frame = 0;
            if (std::string e = readWhole(f, 0, kMaxFrame, frame); !e.empty())
                return error = where + ".frames: expected frame numbers: " + e, nullptr;
            clip.frames.push_back(int(frame));
        }
        if (c.contains("fps")) {
            double fps = 0;
            // readNumber returns an empty text on success. Zero is refused because advance divides
            // by the rate.
            if (std::string e = readNumber(c["fps"], fps); !e.empty() || fps <= 0)
                return error = where + ".fps: expected a positive number" + (e.empty() ? "" : ": " + e), nullptr;
            clip.fps = float(fps);
        }
        if (c.contains("loop")) {
            if (!c["loop"].is_boolean()) return error = where + ".loop: expected true or false", nullptr;
            clip.loop = c["loop"].get<bool>();
        }
        if (c.contains("next")) {
            if (!c["next"].is_string()) return error = where + ".next: expected a clip name", nullptr;
            clip.next = c["next"].get<std::string>();
        }
        if (c.contains("from")) {
            if (!c["from"].is_object()) return error = where + ".from: expected {clip: lead-in clip}", nullptr;
            for (auto& [prev, lead] : c["from"].items()) {
                if (!lead.is_string()) return error = where + ".from." + prev + ": expected a clip name", nullptr;
                clip.from[prev] = lead.get<std::string>();
            }
        }
        if (c.contains("turn")) {
            if (!c["turn"].is_string()) return error = where + ".turn: expected a clip name", nullptr;
            clip.turn = c["turn"].get<std::string>();
        }
        if (c.contains("sheet")) {
            if (!c["sheet"].is_string()) return error = where + ".sheet: expected a file name", nullptr;
            clip.sheet = siblingPath(path, c["sheet"].get<std::string>());
        }
        if (c.contains("events")) {
            if (!c["events"].is_array()) return error = where + ".events: expected a list", nullptr;
            for (size_t i = 0; i < c["events"].size(); ++i) {
                const Json& e = c["events"][i];
                std::string ew = where + ".events[" + std::to_string(i) + "]";
                long long frame = 0;
                if (!e.is_object() || !e.contains("frame") || !readWhole(e["frame"], 0, kMaxFrame, frame).empty() ||
                    !e.contains("call") || !e["call"].is_string())
                    return error = ew + ": expected {\"frame\": n, \"call\": name}", nullptr;
                AnimClip::Event ev;
                ev.frame = int(frame);
                ev.call = e["call"].get<std::string>();
                // An event's frame is a position in the clip's list, not a frame number of the
                // sheet: with frames [7, 8, 9] only 0, 1 and 2 are accepted.
                if (ev.frame < 0 || ev.frame >= int(clip.frames.size()))
                    return error = ew + ": frame " + std::to_string(ev.frame) + " is outside the clip's " +
                                   std::to_string(clip.frames.size()) + " frames",
                           nullptr;
                if (e.contains("arg")) {
                    const Json& a = e["arg"];
                    long long whole = 0;
                    double number = 0;
                    std::string bad;
                    // Whole numbers are tested first because is_number accepts them too. So 3
                    // reaches the called operation as an int and 3.5 as a float.
                    if (a.is_number_integer()) {
                        bad = readWhole(a, INT32_MIN, INT32_MAX, whole);
                        ev.arg = int(whole);
                    } else if (a.is_number()) {
                        bad = readNumber(a, number);
                        ev.arg = float(number);
                    } else if (a.is_string()) {
                        ev.arg = a.get<std::string>();
                    } else {
                        bad = "expected a number or text";
                    }
                    if (!bad.empty()) return error = ew + ".arg: " + bad, nullptr;
                }
                if (e.contains("target")) {
                    if (!e["target"].is_string()) return error = ew + ".target: expected an object path", nullptr;
                    ev.target = e["target"].get<std::string>();
                }
                clip.events.push_back(ev);
            }
        }
        if (c.contains("alpha")) {
            const Json& a = c["alpha"];
            // The lengths must match because showFrame indexes alpha and frames with the same
            // position. The loop ends at the first bad value, and the half-filled list is dropped
            // with the clip.
            bool ok = a.is_array() && a.size() == clip.frames.size();
            for (size_t i = 0; ok && i < a.size(); ++i) {
                double v = 0;
                ok = readNumber(a[i], v).empty() && v >= 0 && v <= 1;
                clip.alpha.push_back(float(v));
            }
            if (!ok)
                return error = where + ".alpha: expected an opacity from 0 to 1 for each of the clip's " +
                               std::to_string(clip.frames.size()) + " frames",
                       nullptr;
        }
        if (clip.sheet.empty() && set->sheet.empty() && clip.alpha.empty())
            return error = where + ": no sheet (give \"sheet\" in the set or the clip, or \"alpha\" for a clip that only fades)",
                   nullptr;
        set->clips[name] = std::move(clip);
    }
    // Every clip is stored by now, so names can be resolved in any order. advance relies on this
    // check when it enters next without testing for null.
    for (auto& [name, c] : set->clips) {
        if (!c.next.empty() && !set->clip(c.next))
            return error = path + ": clips." + name + ".next: no clip \"" + c.next + "\"", nullptr;
        // The from and turn entries go into one list so both get the same test, each with its own
        // label for the message.
        std::vector<std::pair<std::string, std::string>> leads;
        for (auto& [prev, lead] : c.from) leads.push_back({"from." + prev, lead});
        if (!c.turn.empty()) leads.push_back({"turn", c.turn});
        for (auto& [what, lead] : leads) {
            const AnimClip* l = set->clip(lead);
            if (!l) return error = path + ": clips." + name + "." + what + ": no clip \"" + lead + "\"", nullptr;
            // A lead-in reaches its clip only through its own next, which advance follows when a
            // once-clip ends. For "stand" with from {"air": "land"}, "land" must have loop false
            // and next "stand"; otherwise the hand-over would never come.
            if (l->loop || l->next != name)
                return error = path + ": clips." + name + "." + what + ": \"" + lead + "\" must be a once-clip whose next is \"" + name + "\"",
                       nullptr;
        }
    }
    if (j.contains("states")) {
        if (!j["states"].is_object()) return error = path + ": states: expected {value: clip}", nullptr;
        for (auto& [key, v] : j["states"].items()) {
            char* end = nullptr;
            // strtol sets errno on overflow but does not clear it, so an old value has to go
            // first. The end pointer catches trailing text such as "7x", and the range test covers
            // platforms where long is wider than 32 bits. Keys like "1" and "01" give the same
            // number, and the one visited last wins.
            errno = 0;
            long value = std::strtol(key.c_str(), &end, 10);
            if (key.empty() || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
                return error = path + ": states: \"" + key + "\" is not a whole number", nullptr;
            if (!v.is_string() || !set->clip(v.get<std::string>()))
                return error = path + ": states." + key + ": no clip " + (v.is_string() ? "\"" + v.get<std::string>() + "\"" : v.dump()),
                       nullptr;
            set->states[int(value)] = v.get<std::string>();
        }
    }
    // The map is sorted by name, so with clips "run" and "idle" value 0 plays "idle", whatever
    // their order in the file. This also keeps states from being empty, which enterState needs
    // when it falls back to the first entry.
    if (set->states.empty()) set->states[0] = set->clips.begin()->first;
    return set;
}

std::shared_ptr<const AnimSet> loadAnimSet(const std::string& dataDir, const std::string& path, std::string& error) {
    // Animation files do not change while the game runs: one parse per file.
    static std::unordered_map<std::string, std::shared_ptr<const AnimSet>> cache;
    std::string full = dataDir + "/" + path;
    if (auto it = cache.find(full); it != cache.end()) return it->second;
    std::optional<std::string> text = readFile(full);
    if (!text) {
        error = path + ": cannot read";
        return nullptr;
    }
    auto set = parseAnimSet(*text, path, error);
    // Only a usable set is kept, so a file that failed is read again on the next call. The full
    // path is the key, which keeps equal paths under different data directories apart.
    if (set) cache[full] = set;
    return set;
}

void Animator::declare(TypeBuilder<Animator>& t) {
    t.field("animation", &Animator::animation);
    t.field("AnimState", &Animator::AnimState);
    t.field("speed", &Animator::speed);
    t.op("SetAnimState", &Animator::SetAnimState);
}

void Animator::useSet(std::shared_ptr<const AnimSet> set) {
    set_ = std::move(set);
    loadFailed_ = false;
    // The old pointer leads into the set just replaced. With entered_ false, the next setInt or
    // lateUpdate enters a state even if the value has not changed.
    clip_ = nullptr;
    entered_ = false;
}

// Loads the set on first need. A failed load is remembered, so the error is logged once and not
// every frame; useSet clears that mark. A missing engine or an empty animation is not counted as a
// failure, so a later call tries again.
bool Animator::ensureSet() {
    if (set_) return true;
    if (loadFailed_ || animation.empty() || !hasEngine()) return false;
    std::string error;
    set_ = loadAnimSet(engine().dataDir(), animation.path, error);
    if (!set_) {
        loadFailed_ = true;
        engine().log().error("Animator on \"" + object().path() + "\": " + error);
        return false;
    }
    return true;
}

void Animator::setInt(const std::string& name, int value) {
    if (set_ && name != set_->parameter) return;
    if (!set_ && name != "AnimState") return;
    // Stored before the set is needed, so a value given too early is still picked up by onEnable
    // or lateUpdate.
    AnimState = value;
    if (!ensureSet()) return;
    auto it = set_->states.find(value);
    const AnimClip* target = it == set_->states.end() ? nullptr : set_->clip(it->second);
    // The last test covers a once-clip that has moved on: if value 2 maps to "attack" and its
    // follower "idle" is playing, setting 2 again replays "attack". lateUpdate compares only the
    // value, so it leaves the follower alone.
    if (!entered_ || value != lastParam_ || (target && target != clip_)) enterState(value);
}

int Animator::getInt(const std::string& name) const { return name == "AnimState" ? AnimState : 0; }

void Animator::enterState(int value) {
    // Recorded ahead of the early returns, so a value without a state is handled once and not
    // again each frame. Callers must have made sure of set_.
    lastParam_ = value;
    entered_ = true;
    auto it = set_->states.find(value);
    const AnimClip* target = it == set_->states.end() ? nullptr : set_->clip(it->second);
    if (!target) {
        if (clip_) return;  // no state for this value: keep what plays
        target = set_->clip(set_->states.begin()->second);
    }
    // Two values may share a clip, and switching between them does not restart it. A once-clip
    // that has ended falls through and starts again.
    if (target == clip_ && !done_) return;  // the same clip goes on
    if (target == leadsTo_ && clip_ && !done_) return;  // its lead-in plays out first
    const AnimClip* prev = clip_;
    if (prev)
        if (auto lead = target->from.find(prev->name); lead != target->from.end()) return enterWithLeadIn(target, lead->second);
    enter(target);
}

void Animator::enterWithLeadIn(const AnimClip* clip, const std::string& lead) {
    const AnimClip* l = set_->clip(lead);
    enter(l ? l : clip);
    // Set after enter, because enter clears it.
    if (l) leadsTo_ = clip;
}

void Animator::enter(const AnimClip* clip) {
    clip_ = clip;
    leadsTo_ = nullptr;
    time_ = 0;
    frame_ = 0;
    passes_ = 0;
    done_ = false;
    // Lets a running advance notice that its clip was replaced under it.
    ++generation_;
    // The picture changes at once, but the first frame's events wait for advance, so setting the
    // parameter does not run event code inside the caller.
    pendingFirst_ = true;
    showFrame();
}

void Animator::showFrame() {
    if (!clip_) return;
    // A sprite in the world, or else a UI image (screen overlays, menus).
    PictureRef* picture = nullptr;
    Color* color = nullptr;
    if (auto* sprite = object().get<SpriteRenderer>()) picture = &sprite->picture, color = &sprite->color;
    else if (auto* image = object().get<UIImage>()) picture = &image->picture, color = &image->color;
    if (!picture) return;
    // Comes before the returns below, so the opacity still changes when the picture stays the same
    // or the clip has no sheet.
    if (!clip_->alpha.empty()) color->a = clip_->alpha[size_t(frame_)];
    const std::string& sheet = clip_->sheet.empty() ? set_->sheet : clip_->sheet;
    if (sheet.empty()) return;  // a clip that only fades
    int index = clip_->frames[size_t(frame_)];
    // Comparing the sheet's address and the index saves building the path text each time. The path
    // itself is compared too, so a picture changed by other code is put back.
    if (shownSheet_ == &sheet && shownIndex_ == index && picture->path == shownPath_) return;
    shownSheet_ = &sheet;
    shownIndex_ = index;
    shownPath_ = sheet + "#" + std::to_string(index);
    picture->path = shownPath_;
}

void Animator::fire(int frameInClip) {
    // Every event of the frame fires, even when one of them changes the clip:
    // they all belong to the same moment (an attack ends its stroke and its shot together).
    const AnimClip* clip = clip_;
    // The clip is held in a local and the events are gathered first, since a call may change clip_
    // while the list is being worked through.
    std::vector<const AnimClip::Event*> due;
    for (const AnimClip::Event& e : clip->events)
        if (e.frame == frameInClip) due.push_back(&e);
    for (const AnimClip::Event* e : due) {
        if (!object().activeInHierarchy()) return;  // an event hid or destroyed the object
        GameObject* target = &object();
        if (!e->target.empty()) {
            target = nullptr;
            // Searches below the object, then below each parent in turn, and stops at the first
            // match.
            for (GameObject* o = &object(); o && !target; o = o->parent()) target = o->findPath(e->target);
        }
        if (!(target && target->call(e->call, e->arg)) && hasEngine()) {
            std::string key = clip->name + "/" + e->target + "/" + e->call;
            // A looping clip meets the same bad event on every pass, so each mix of clip, target
            // and call is logged once per Animator.
            if (reported_.insert(key).second)
                engine().log().error(set_->path + ": clip \"" + clip->name + "\": event at frame " +
                                     std::to_string(e->frame) + " calls \"" + e->call + "\": " +
                                     (target ? "no behaviour of \"" + target->path() + "\" has it"
                                             : "no object \"" + e->target + "\" near \"" + object().path() + "\""));
        }
    }
}

void Animator::advance(float dt) {
    if (!clip_) return;
    if (pendingFirst_) {
        // Cleared before firing, so an event that calls advance again does not repeat these
        // events. They fire even when dt is 0.
        pendingFirst_ = false;
        uint64_t gen = generation_;
        fire(0);
        if (gen != generation_) return;
    }
    if (done_ || dt <= 0) return;
    const int count = int(clip_->frames.size());
    time_ += dt * speed;
    double framePos = double(time_) * double(clip_->fps);
    // The small addition makes up for float rounding: 0.7 seconds at 10 fps comes out just under 7
    // and would otherwise show frame 6.
    long target = long(std::floor(framePos + 1e-6));
    // Positions are counted across passes: frame 1 in pass 2 of a 4-frame clip is 1 + 2 * 4 = 9.
    long current = frame_ + long(passes_) * count;
    uint64_t gen = generation_;
    // Visits every position up to the target, so a long dt does not skip events. A negative speed
    // steps nothing back, because the count only goes up.
    for (long g = current + 1; g <= target; ++g) {
        if (!clip_->loop && g >= count) {
            // The once-clip is over: its follower takes over, or it holds the last frame.
            if (!clip_->next.empty()) {
                // Worked out before enter sets time_ to zero.
                float leftover = time_ - float(count) / clip_->fps;
                enter(set_->clip(clip_->next));
                // The follower's first events belong to this same moment, so they are fired here
                // and must not be fired again by the next advance.
                pendingFirst_ = false;
                fire(0);
                // enter itself adds one to the generation; more than one means an event has
                // already switched the clip again.
                if (gen + 1 == generation_ && leftover > 0) advance(leftover);
                return;
            }
            done_ = true;
            frame_ = count - 1;
            showFrame();
            return;
        }
        // The reverse of the count above: 9 with 4 frames gives frame 1, pass 2.
        frame_ = int(g % count);
        passes_ = int(g / count);
        showFrame();
        fire(frame_);
        // The clock and frame now belong to another clip, so the old target no longer applies.
        if (gen != generation_) return;
    }
    // Whole passes are taken off the clock without moving the frame. With 4 frames at 10 fps, 2
    // passes and 0.95 seconds, 0.8 goes and 0.15 is left, still frame 1. A float clock left to
    // grow would lose its fine steps.
    if (clip_->loop && passes_ > 0) {
        // Keep the clock small on long loops.
        time_ -= float(passes_ * count) / clip_->fps;
        passes_ = 0;
    }
}

void Animator::onEnable() {
    // Shown again: the state of the parameter starts over.
    clip_ = nullptr;
    // Zero means no facing has been read, so an object shown again the other way round does not
    // play a turn.
    facing_ = 0;
    entered_ = false;
    if (!ensureSet()) return;
    enterState(AnimState);
}

void Animator::lateUpdate() {
    if (!ensureSet()) return;
    // Catches writes made straight to the AnimState field, which do not pass through setInt.
    if (!entered_ || AnimState != lastParam_) enterState(AnimState);
    // Turned around since the last frame: the clip's turn lead-in, if it has one.
    const float facing = object().lossyScale().x < 0 ? -1.f : 1.f;
    // While a lead-in is playing, turning again does not start another one.
    if (facing_ != 0 && facing != facing_ && clip_ && !clip_->turn.empty() && !leadsTo_)
        enterWithLeadIn(clip_, clip_->turn);
    // Stored even when no turn was played, so an old change of side does not set one off under a
    // later clip.
    facing_ = facing;
    // Runs last, so a clip entered above fires its first events in this same update.
    advance(deltaTime());
}

}  // namespace ew
