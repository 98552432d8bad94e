// Feeds arbitrary bytes to the local achievements store as its file.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_files.h"
#include "platform/services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz::put("achievements.json", fuzz::text(data, size));
    auto a = ew::makeLocalAchievements(path);
    (void)a->isUnlocked("firstBlood");
    return 0;
}
