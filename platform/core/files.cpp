/*
 * Reads whole files up to a size limit and parses JSON up to a nesting limit; a failure gives
 * nullopt and a short message for the caller to report. parseJson scans the raw text with tooDeep
 * first and hands it to the parser only if that passes. On success the error text is left
 * untouched.
 */
#include "platform/core/files.h"

#include <fstream>

namespace ew {

std::optional<std::string> readFile(const std::string& path, std::string* error, size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot be read";
        return std::nullopt;
    }
    std::string out;
    char buf[1 << 16];
    while (in) {
        in.read(buf, sizeof buf);
        // The last read is usually short and ends the loop, yet its bytes count: 70,000 bytes
        // arrive as 65,536 and then 4,464.
        out.append(buf, size_t(in.gcount()));
        // Checked after each block, so an oversized file is dropped early; exactly limit bytes
        // still pass.
        if (out.size() > limit) {
            if (error) *error = "larger than " + std::to_string(limit >> 20) + " MiB";
            return std::nullopt;
        }
    }
    // The loop ends on a device error as well as at the end of the file; only bad() tells them
    // apart.
    if (in.bad()) {
        if (error) *error = "cannot be read";
        return std::nullopt;
    }
    return out;
}

std::string jsonMessage(std::string_view what) {
    // Drops the library's leading "[json.exception...] " tag and keeps the readable rest.
    if (what.substr(0, 1) == "[")
        if (size_t end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
    return std::string(what);
}

namespace {

// Finds where nesting first goes deeper than the limit, before the parser (and
// every recursive walk of the parsed value after it) can overflow the stack.
// Strings and comments are skipped; text the parser would refuse anyway is
// left to it.
bool tooDeep(std::string_view t, bool comments, size_t& line, size_t& column) {
    int depth = 0;
    line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        } else if (c == '"') {
            // Brackets inside a string do not nest, and the character after a backslash is skipped
            // so that \" does not end it.
            for (++i; i < t.size() && t[i] != '"'; ++i)
                if (t[i] == '\\') ++i;
        } else if (comments && c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
            while (i + 1 < t.size() && t[i + 1] != '\n') ++i;
        } else if (comments && c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
            for (i += 2; i + 1 < t.size() && !(t[i] == '*' && t[i + 1] == '/'); ++i)
                if (t[i] == '\n') {
                    ++line;
                    lineStart = i + 1;
                }
            // Steps onto the closing slash; the outer loop then moves past it.
            ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                // Counted in bytes from 1: with lineStart 10, a bracket at index 12 is column 3.
                column = i - lineStart + 1;
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

std::optional<nlohmann::json> parseJson(std::string_view text, std::string& error, bool comments) {
    size_t line = 0, column = 0;
    if (tooDeep(text, comments, line, column)) {
        error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": nested deeper than " +
                std::to_string(kMaxJsonDepth) + " lists and objects";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, comments);
    } catch (const nlohmann::json::exception& e) {  // parse errors, and numbers beyond range such as 1e400
        error = "not valid JSON: " + jsonMessage(e.what());
        return std::nullopt;
    }
}

}  // namespace ew
