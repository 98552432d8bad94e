// Feeds arbitrary bytes to the key and pad bindings reader (bindings.json in
// the player's folder). It must refuse or accept without crashing, and every
// refusal must name the file.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_files.h"
#include "platform/core/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz::put("bindings.json", fuzz::text(data, size));
    std::string error;
    auto b = ew::loadBindings(path, error, [](const std::string& n) { return n.size() == 1 || n == "space"; });
    fuzz::refusalSaysWhy(bool(b), error);
    if (!b && error.find(path) == std::string::npos) std::abort();
    return 0;
}
