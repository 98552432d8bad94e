#pragma once
// Whole-file reads for the engine's data and user files.
#include <optional>
#include <string>

namespace ew {

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> readFile(const std::string& path);

}  // namespace ew
