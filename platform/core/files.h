#pragma once
// Whole-file reads and JSON parsing for the engine's data and user files, with
// the bounds every file the game reads is held to.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ew {

// The largest file read whole (rooms, saves, settings, scripts): 64 MiB.
inline constexpr size_t kMaxFileBytes = size_t(64) << 20;
// The deepest nesting of lists and objects a data file may have.
inline constexpr int kMaxJsonDepth = 64;

// The whole file, or nothing when it cannot be opened or is larger than
// `limit` bytes (a device such as /dev/zero never ends); `error` (when given)
// then says which.
std::optional<std::string> readFile(const std::string& path, std::string* error = nullptr,
                                    size_t limit = kMaxFileBytes);

// Parses JSON text, with // and /* */ comments when `comments`. Nothing, with
// `error` telling where ("line 3, column 5: ..."), when the text is not JSON,
// nests deeper than kMaxJsonDepth, or holds a number beyond the range of a double.
std::optional<nlohmann::json> parseJson(std::string_view text, std::string& error, bool comments = true);

// The JSON library's message without its tag ("[json.exception.parse_error.101] ").
std::string jsonMessage(std::string_view what);

}  // namespace ew
