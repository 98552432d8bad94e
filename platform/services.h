#pragma once
// Interfaces of the services behind the engine: each has a real implementation
// over SDL (platform/sdl) and a null one for headless runs and tests
// (platform/null).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object_ref.h"

namespace ew {

class Engine;

// The virtual screen: 360 units high; 480 (4:3) to 840 (21:9) units wide.
constexpr float kScreenHeight = 360.f;
constexpr float kScreenMinWidth = 480.f;
constexpr float kScreenMaxWidth = 840.f;
constexpr float kScreenDefaultWidth = 640.f;

// One finger (or the mouse) on the screen, in virtual screen units: origin at
// the lower-left corner of the virtual screen, y up.
struct ScreenPointer {
    int64_t id = 0;          // the mouse is -1
    Vec2 position;
    bool down = false;       // held this frame
    bool pressed = false;    // went down this frame
    bool released = false;   // went up this frame (then `down` is false)
};

// Screen-space state the UI behaviours share: the pointers of this frame, the
// pad buttons pressed this frame (for menu navigation) and the selected element.
struct UiState {
    std::vector<ScreenPointer> pointers;
    std::set<std::string> padPressed;  // SDL game controller names: "dpup", "a"
    std::set<std::string> padHeld;     // the pad's buttons held this frame
    bool controlsHeld = false;         // a button or joystick holds a finger (ui::trackPointers)
    // The fingers that went down this frame and were taken by a button or
    // joystick (ui::trackPointers clears it each frame): a finger's press goes
    // to one control only, never also to one that its own tap just showed.
    mutable std::set<int64_t> pressTaken;
    ObjectRef selected;
    uint64_t navigatedFrame = ~uint64_t(0);  // the frame whose navigation keys were handled

    // Replaces the pointers with the ones held now (id -> position), working
    // out pressed and released against the last frame. `taps` went down and up
    // since the last frame: they come pressed and released at once.
    void updatePointers(const std::map<int64_t, Vec2>& held, const std::map<int64_t, Vec2>& taps = {});
    // Replaces the pad's held buttons, working out `padPressed` against the last frame.
    void updatePadButtons(const std::set<std::string>& held);
};

// An RGBA picture read back from the renderer.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBBAA, rows from the top
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Draws the frame of the loaded room: a window, or an offscreen target.
class Presenter {
public:
    virtual ~Presenter() = default;
    // Draws the frame; every presenter also lets the achievements service tick.
    virtual void render(Engine&);
    // Writes the last rendered frame as PNG; false when there is nothing to write.
    virtual bool screenshot(const std::string& /*pngPath*/) { return false; }
    // Reads the last rendered frame back; false when there is none.
    virtual bool capture(Image& /*out*/) { return false; }
    virtual bool hasDisplay() const { return false; }
    // Size of the virtual screen in units (height 360, width by the aspect ratio).
    virtual Vec2 screenSize() const { return {kScreenDefaultWidth, kScreenHeight}; }
    virtual void setFullscreen(bool) {}
    virtual bool fullscreen() const { return false; }
    // Touch controls are shown on this device (phones; `--touch` on desktop).
    bool touchControls() const { return touch_; }
    void setTouchControls(bool on) { touch_ = on; }

    UiState& ui() { return ui_; }

private:
    UiState ui_;
    bool touch_ = false;
};

// Plays sound clips and music. The null device is silent: a looping clip
// counts as playing until stopped, a one-shot clip ends at once.
class AudioDevice {
public:
    using Voice = uint64_t;  // 0: none
    virtual ~AudioDevice() = default;
    virtual bool available() const { return false; }
    // Starts a clip (a data-folder path such as "sound/jump.wav"); music streams
    // (one at a time), effects are loaded whole. Returns 0 when it cannot play.
    virtual Voice play(const std::string& clipPath, float volume, bool loop, bool music);
    virtual void stop(Voice v);
    virtual void pause(Voice v);
    virtual void resume(Voice v);
    virtual void setVolume(Voice, float) {}
    virtual bool isPlaying(Voice v) const;
    virtual bool isPaused(Voice v) const;
    // The data folder clip paths are relative to.
    void setDataDir(std::string dir) { dataDir_ = std::move(dir); }
    const std::string& dataDir() const { return dataDir_; }

protected:
    struct NullVoice {
        bool loop = false;
        bool paused = false;
    };
    std::map<Voice, NullVoice> nullVoices_;
    Voice nextVoice_ = 1;
    std::string dataDir_;
};

class AppServices {
public:
    virtual ~AppServices() = default;
    virtual void quit(Engine&);
    // Opens a web address in the system browser; returns false when it cannot.
    virtual bool openUrl(const std::string& /*url*/) { return false; }
    // Keep running (frames, music) while the window has no focus.
    virtual void setRunInBackground(bool on) { background_ = on; }
    bool runInBackground() const { return background_; }

private:
    bool background_ = false;
};

// The switches the game passes when it starts the achievements service.
struct AchievementSwitches {
    bool cloudSave = false;
    bool autoSignIn = true;
    bool autoCloudLoad = true;
};

// Our local achievements: names unlocked are kept (in a file for the real
// service, in memory for the null one) and a short notice goes on screen.
class Achievements {
public:
    using Listener = std::function<void(bool ok)>;
    explicit Achievements(std::string storePath = {});
    virtual ~Achievements() = default;

    // Starts the service; listeners hear of the completion one frame later.
    void initialize(const AchievementSwitches& switches);
    bool initialized() const { return initialized_; }
    const AchievementSwitches& switches() const { return switches_; }
    int subscribeInitialized(Listener l);
    void unsubscribeInitialized(int id);

    // Unlocks by the game's name; true when it was not unlocked before.
    bool unlock(const std::string& name);
    bool isUnlocked(const std::string& name) const { return unlocked_.count(name) > 0; }
    const std::set<std::string>& unlocked() const { return unlocked_; }

    // Once a frame (the presenters call it; a second call in one frame does nothing).
    void frame(Engine& engine);
    // The notice on screen now ("" when none) and its remaining seconds.
    const std::string& notice() const { return notice_; }
    float noticeTimeLeft() const { return noticeLeft_; }
    static constexpr float kNoticeSeconds = 3.f;

    // Problems reading the store (named with its path), for the log.
    const std::string& problem() const { return problem_; }

private:
    void save();
    std::string path_;
    std::string problem_;
    std::set<std::string> unlocked_;
    AchievementSwitches switches_;
    bool initialized_ = false;
    bool initPending_ = false;
    uint64_t initFrame_ = 0;
    uint64_t lastFrame_ = ~uint64_t(0);
    std::map<int, Listener> listeners_;
    int nextListener_ = 1;
    std::string notice_;
    float noticeLeft_ = 0;
    std::vector<std::string> noticeQueue_;
};

std::unique_ptr<Presenter> makeNullPresenter();
std::unique_ptr<AudioDevice> makeNullAudio();
std::unique_ptr<AppServices> makeNullApp();
std::unique_ptr<Achievements> makeNullAchievements();
// Achievements kept in a file (the real service passes a path in the user's data folder).
std::unique_ptr<Achievements> makeLocalAchievements(const std::string& storePath);

}  // namespace ew
