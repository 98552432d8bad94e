#pragma once
// The SDL_mixer sound device.
#include <memory>
#include <string>

#include "platform/services.h"

namespace ew {

class Log;

// Opens the sound device; nullptr (and `problem`) when there is none, and the
// game then stays silent on the null device.
std::unique_ptr<AudioDevice> makeMixerAudio(Log* log, std::string& problem);

}  // namespace ew
