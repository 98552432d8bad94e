// Feeds arbitrary bytes to the animation file parser (.anim.json).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_files.h"
#include "platform/render/animator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto set = ew::parseAnimSet(std::string(fuzz::text(data, size)), "art/fuzz.anim.json", error);
    fuzz::refusalSaysWhy(bool(set), error);
    // Each event must point at an existing frame: in a clip of 4 frames, 0 to 3 pass and 4 aborts.
    // A clip without frames may therefore hold no events.
    if (set)
        for (auto& [name, clip] : set->clips)
            for (auto& ev : clip.events)
                if (ev.frame < 0 || ev.frame >= int(clip.frames.size())) std::abort();
    return 0;
}
