#pragma once
// What the fuzzers share: a scratch folder of their own (in memory where the
// machine has /dev/shm) for parsers that read files by path, and the check
// that every refusal says why.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

inline const std::string& scratch() {
    // Never destroyed: the clean-up at exit still needs it.
    static const std::string* dir = [] {
        std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        auto* d = new std::string(base + "/emberwhip_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(*d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratch(), ec);
        });
        return d;
    }();
    return *dir;
}

// Writes `bytes` to scratch()/name (folders made) and returns the path.
inline std::string put(const std::string& name, std::string_view bytes) {
    std::filesystem::path p = std::filesystem::path(scratch()) / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    return p.string();
}

inline std::string_view text(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// A parser that refuses its input must say why.
inline void refusalSaysWhy(bool ok, const std::string& error) {
    if (!ok && error.empty()) std::abort();
}

}  // namespace fuzz
