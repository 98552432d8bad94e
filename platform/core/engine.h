#pragma once
// The engine: the frame loop, the loaded room, time, input and services.
// Behaviours reach all of it through Behaviour::engine().
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace ew {

class PhysicsWorld;
class RoomLibrary;

// The presentation services an engine may have; headless runs have null ones.
// Each is defined by its own layer (platform/sdl, platform/null).
class Presenter;     // window or offscreen target, draws a frame
class AudioDevice;   // sound sources and music
class AppServices;   // quit, open a web address, focus
class Achievements;  // local achievements

struct EngineConfig {
    std::string dataDir;            // holds rooms/, art/, sound/, music/, fonts/
    std::string prefsPath;          // empty: an in-memory store
    uint64_t seed = 0x5eed;
    bool headless = true;           // fixed 1/60 s frames
    bool touchControls = false;     // the player asked for the on-screen touch controls (--touch)
};

class Engine {
public:
    explicit Engine(EngineConfig cfg);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Registry& registry() { return registry_; }
    Scene& scene() { return scene_; }
    Scheduler& scheduler() { return scheduler_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    Prefs& prefs() { return *prefs_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Layers& layers() { return layers_; }
    PhysicsWorld& physics() { return *physics_; }
    RoomLibrary& rooms() { return *rooms_; }
    const EngineConfig& config() const { return cfg_; }
    const std::string& dataDir() const { return cfg_.dataDir; }

    // Services; never null (null implementations when there is no device).
    Presenter& presenter() { return *presenter_; }
    AudioDevice& audio() { return *audio_; }
    AppServices& app() { return *app_; }
    Achievements& achievements() { return *achievements_; }
    void setPresenter(std::unique_ptr<Presenter> p);
    void setAudio(std::unique_ptr<AudioDevice> a);
    void setApp(std::unique_ptr<AppServices> a);
    void setAchievements(std::unique_ptr<Achievements> a);
    void setPrefs(std::unique_ptr<Prefs> p);
    // Writes the store if it changed. A failure is logged (once until a save
    // works again) and returns false; the save on disk stays the last good one.
    bool savePrefs();

    // Asks for a room by name (case-insensitive). It loads at the start of the
    // next frame; asked for while a room's objects are being created, it
    // replaces that room at once, before any of its objects starts. A name
    // that is not a room is refused: logged, returns false.
    bool loadRoom(const std::string& name);
    // Loads a room now, outside the frame loop (start-up and tests).
    bool loadRoomNow(const std::string& name);
    const std::string& currentRoom() const { return currentRoom_; }
    bool roomPending() const { return pendingRoom_.has_value(); }
    // The room a transition under way will load (a gate's fade has begun):
    // its pictures are prepared meanwhile. Cleared when a room loads.
    void expectRoom(const std::string& name) { expectedRoom_ = name; }
    const std::string& expectedRoom() const { return expectedRoom_; }

    // One frame. `realDelta` is ignored in headless mode (1/60 s).
    void frame(const RawInput& raw, float realDelta = 1.f / 60.f);
    // The frame time of headless runs, 1/60 s unless set: a run as a 120 or
    // 144 Hz screen would step it, still the same every time.
    void setHeadlessFrameTime(float seconds) { fixedFrameTime_ = std::clamp(seconds, 1e-4f, Time::kMaxFrameTime); }
    // Runs frames with no input.
    void run(int frames);

    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

    // Hooks for the presentation layer and tools, called once a frame.
    std::function<void(Engine&)> onBeforeRender;

private:
    void applyPendingLoad();
    void physicsTicks();
    void dispatchContacts();
    // Drawing between physics steps: the bodies of the frame, their places
    // around each step, and where they are drawn this frame.
    void collectBodies();
    void recordStep(bool after);
    void easeBodies();

    EngineConfig cfg_;
    Log log_;
    Registry registry_;
    Layers layers_;
    Time time_;
    Input input_;
    Random random_;
    Scheduler scheduler_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<RoomLibrary> rooms_;
    std::unique_ptr<Presenter> presenter_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<AppServices> app_;
    std::unique_ptr<Achievements> achievements_;
    Scene scene_;  // last: its objects end before the services they use
    std::optional<std::string> pendingRoom_;
    std::string expectedRoom_;
    uint64_t loadRequests_ = 0;  // rooms asked for so far
    uint64_t physicsSteps_ = 0;  // world steps so far
    std::vector<GameObject*> bodies_;  // objects with a body, this frame
    const TypeInfo* bodyType_ = nullptr;
    float fixedFrameTime_ = 1.f / Time::kFrameRate;
    std::string currentRoom_;
    bool quit_ = false;
    bool saveFormatChecked_ = false;
    std::string lastSaveError_;  // logged once, until a save succeeds again
};

}  // namespace ew
