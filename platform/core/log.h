#pragma once
// Log lines go to stderr (unless quiet) and are kept for tests and the state
// dump; error lines carry an "error: " prefix in both.
#include <string>
#include <string_view>
#include <vector>

namespace ew {

class Log {
public:
    void info(std::string_view msg);
    void error(std::string_view msg);
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    bool quiet = false;

private:
    std::vector<std::string> lines_;
};

}  // namespace ew
