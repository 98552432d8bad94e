#pragma once
// An audio device for tests that remembers every clip the game starts.
#include <string>
#include <vector>

#include "platform/services.h"

namespace ew::test {

class RecordingAudio : public AudioDevice {
public:
    struct Play {
        std::string clip;
        bool music;
    };
    std::vector<Play>* log = nullptr;
    Voice play(const std::string& clip, float volume, bool loop, bool music) override {
        log->push_back({clip, music});
        return AudioDevice::play(clip, volume, loop, music);
    }
};

}  // namespace ew::test
