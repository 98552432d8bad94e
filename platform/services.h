#pragma once
// Interfaces of the services behind the engine: each has a real implementation
// over SDL (platform/sdl) and a null one for headless runs and tests.
#include <memory>
#include <string>

namespace ew {

class Engine;

// Draws the frame of the loaded room: a window, or an offscreen target.
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void render(Engine&) {}
    // Writes the last rendered frame as PNG; false when there is nothing to write.
    virtual bool screenshot(const std::string& /*pngPath*/) { return false; }
    virtual bool hasDisplay() const { return false; }
};

// Plays sound clips and music. The null device is silent.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual bool available() const { return false; }
};

class AppServices {
public:
    virtual ~AppServices() = default;
    virtual void quit(Engine&);
    // Opens a web address in the system browser; returns false when it cannot.
    virtual bool openUrl(const std::string& /*url*/) { return false; }
    virtual void setRunInBackground(bool) {}
};

class Achievements {
public:
    virtual ~Achievements() = default;
};

std::unique_ptr<Presenter> makeNullPresenter();
std::unique_ptr<AudioDevice> makeNullAudio();
std::unique_ptr<AppServices> makeNullApp();
std::unique_ptr<Achievements> makeNullAchievements();

}  // namespace ew
