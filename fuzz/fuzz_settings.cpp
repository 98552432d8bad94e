// Feeds arbitrary bytes to the settings reader as the player's settings.json.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_files.h"
#include "platform/settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz::put("user/settings.json", fuzz::text(data, size));
    ew::Settings s;
    std::vector<std::string> problems;
    bool ok = s.merge(path, problems);
    if (!ok && (problems.empty() || problems[0].find(path) == std::string::npos)) std::abort();
    (void)s.text("introVideo");
    return 0;
}
