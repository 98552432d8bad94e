/*
 * Prints and stores messages in call order; quiet silences only the printing, so the kept list is
 * the same either way.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace ew {

void Log::info(std::string_view msg) {
    if (!quiet) std::fprintf(stderr, "%.*s\n", int(msg.size()), msg.data());
    lines_.emplace_back(msg);
}

void Log::error(std::string_view msg) {
    std::string line = "error: ";
    line += msg;
    if (!quiet) std::fprintf(stderr, "%s\n", line.c_str());
    lines_.push_back(std::move(line));
}

}  // namespace ew
