#pragma once
// A sound source: one clip at a time, played through the engine's audio device.
// A source flagged `music` streams its clip as the music (one tune at a time);
// its volume can be lowered each frame to fade it.
#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "platform/services.h"

namespace ew {

class AudioSource : public Behaviour {
public:
    static void declare(TypeBuilder<AudioSource>& t);

    ClipRef clip;
    float volume = 1;
    bool loop = false;
    bool playOnStart = false;  // plays each time the object is shown
    bool music = false;

    void play();               // from the start
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    bool isPaused() const;
    // Plays another clip once, without changing `clip` (effects).
    void playOneShot(const ClipRef& c, float volumeScale = 1);

    void Play() { play(); }
    void Stop() { stop(); }
    void Pause() { pause(); }
    void UnPause() { unPause(); }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void lateUpdate() override;

private:
    AudioDevice::Voice voice_ = 0;
    float sentVolume_ = -1;
};

}  // namespace ew
