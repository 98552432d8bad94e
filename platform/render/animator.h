#pragma once
// Animation state machines driven by one integer parameter, AnimState.
// The data (art/<name>.anim.json, format in platform/README.md) maps parameter
// values to clips; clips have frames of a sheet, a frame rate, loop or once,
// a `next` clip that follows a once-clip, and events that call operations by
// name on the animated object when a frame is reached (once per pass), and
// an opacity per frame that fades the object's picture.
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew {

struct AnimClip {
    std::string name;
    std::vector<int> frames;
    float fps = 10;
    bool loop = true;
    std::string next;
    struct Event {
        int frame = 0;
        std::string call;
        OpArg arg;
        // Empty: the animated object. Otherwise a path below the animated
        // object or, failing that, below its nearest ancestor that has it
        // ("damageNumber" from a sprite reaches its owner's child).
        std::string target;
    };
    std::vector<Event> events;
    std::string sheet;  // overrides the set's sheet when given
    // The picture's opacity at each frame (a flash that dies down over one
    // picture); empty: the clip leaves it as it is. A clip with it needs no
    // sheet: it only fades the picture the object shows.
    std::vector<float> alpha;
    // Lead-ins: a once-clip played first when this clip is entered from the
    // named clip ("from": {"air": "land"}: a landing before standing), or when
    // the object turns around while this clip plays ("turn": "turn", read
    // from the sign of its world x scale). The lead-in's `next` is this clip.
    std::map<std::string, std::string, std::less<>> from;
    std::string turn;
};

struct AnimSet {
    std::string path;
    std::string sheet;   // data-relative path of the sheet
    std::string parameter = "AnimState";
    std::map<int, std::string> states;
    std::map<std::string, AnimClip, std::less<>> clips;
    const AnimClip* clip(const std::string& name) const;
};

// Loads an animation set from a data-relative path; nullptr with `error`
// naming the file and the entry when it is unusable. Sets are cached by path.
std::shared_ptr<const AnimSet> loadAnimSet(const std::string& dataDir, const std::string& path, std::string& error);
// Parses the text of an animation set (tests, tools).
std::shared_ptr<const AnimSet> parseAnimSet(const std::string& text, const std::string& path, std::string& error);

class Animator : public Behaviour {
public:
    static void declare(TypeBuilder<Animator>& t);

    AnimationRef animation;
    int AnimState = 0;
    float speed = 1;

    // Sets a parameter by name (only AnimState exists). Setting it again while
    // a once-clip's follower plays enters the parameter's state again.
    void setInt(const std::string& name, int value);
    int getInt(const std::string& name) const;
    void SetAnimState(int v) { setInt("AnimState", v); }

    // The clip and frame shown now.
    const std::string& currentClip() const { return clip_ ? clip_->name : none_; }
    int currentFrameIndex() const { return frame_; }  // position in the clip's frame list
    bool finished() const { return done_; }           // a once-clip holds its last frame
    // Advances by `dt` seconds (the late frame tick calls it with the frame time).
    void advance(float dt);
    // Uses a set directly (tests); otherwise loaded from `animation`.
    void useSet(std::shared_ptr<const AnimSet> set);

    void onEnable() override;
    void lateUpdate() override;

private:
    bool ensureSet();
    void enter(const AnimClip* clip);
    // Enters `clip`, or first its lead-in `lead` when the set has it.
    void enterWithLeadIn(const AnimClip* clip, const std::string& lead);
    void enterState(int value);
    void showFrame();
    void fire(int frameInClip);

    std::shared_ptr<const AnimSet> set_;
    bool loadFailed_ = false;
    uint64_t generation_ = 0;  // counts clip changes, so an event that changes the clip stops the pass
    bool pendingFirst_ = false;  // frame 0's events are due
    int passes_ = 0;             // loops completed since the clock was last trimmed
    const std::string* shownSheet_ = nullptr;
    int shownIndex_ = -1;
    std::string shownPath_;
    std::set<std::string> reported_;
    const AnimClip* clip_ = nullptr;
    int lastParam_ = 0;
    bool entered_ = false;
    float time_ = 0;
    int frame_ = 0;
    bool done_ = false;
    const AnimClip* leadsTo_ = nullptr;  // the clip the lead-in playing now hands over to
    float facing_ = 0;                   // sign of the world x scale last frame (0: not yet read)
    std::string none_;
};

}  // namespace ew
