/*
 * Plays one clip at a time through the engine's audio device and keeps its handle in voice_, where
 * 0 means there is none. play ends the old voice before starting a new one, lateUpdate passes
 * volume changes on, and disabling or destroying the component stops the sound.
 */
#include "platform/render/audio_source.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace ew {

void AudioSource::declare(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("loop", &AudioSource::loop);
    t.field("playOnStart", &AudioSource::playOnStart);
    t.field("music", &AudioSource::music);
    t.op("Play", &AudioSource::Play);
    t.op("Stop", &AudioSource::Stop);
    t.op("Pause", &AudioSource::Pause);
    t.op("UnPause", &AudioSource::UnPause);
}

void AudioSource::play() {
    if (!hasEngine()) return;
    // Comes before the empty-clip test, so play without a clip still ends the old sound.
    stop();
    if (clip.empty()) return;
    float v = std::clamp(volume, 0.f, 1.f);
    voice_ = engine().audio().play(clip.path, v, loop, music);
    sentVolume_ = v;
}

void AudioSource::stop() {
    if (voice_ && hasEngine()) engine().audio().stop(voice_);
    voice_ = 0;
}

void AudioSource::pause() {
    if (voice_) engine().audio().pause(voice_);
}

void AudioSource::unPause() {
    if (voice_) engine().audio().resume(voice_);
}

bool AudioSource::isPlaying() const {
    return voice_ && hasEngine() && const_cast<Engine&>(engine()).audio().isPlaying(voice_);
}

bool AudioSource::isPaused() const {
    return voice_ && hasEngine() && const_cast<Engine&>(engine()).audio().isPaused(voice_);
}

void AudioSource::playOneShot(const ClipRef& c, float volumeScale) {
    if (!hasEngine() || c.empty()) return;
    // The returned voice is not kept, so stop, pause and later volume changes do not reach this
    // sound.
    engine().audio().play(c.path, std::clamp(volume * volumeScale, 0.f, 1.f), false, false);
}

void AudioSource::onEnable() {
    if (playOnStart) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

void AudioSource::lateUpdate() {
    // Volume written by behaviours (fades) goes to the device once it changes.
    float v = std::clamp(volume, 0.f, 1.f);
    // Clamped values are compared, so a move from 1.2 to 1.5 sends nothing.
    if (voice_ && v != sentVolume_) {
        engine().audio().setVolume(voice_, v);
        sentVolume_ = v;
    }
}

}  // namespace ew
