/*
 * Holds preference values in one map and, for the file store, moves them between that map and a
 * JSON file. The constructor parses the file into values_; the setters change the map and raise
 * dirty_; save() writes only while dirty_ is set and lowers it once the new file is in place. A
 * file that cannot be read, parsed or matched to the format goes through keepAside, which empties
 * the map. Run checkFormat before relying on loaded values, as parsing checks only that each is an
 * integer or text.
 */
#include "platform/core/prefs.h"

#include "platform/core/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace ew {

namespace fs = std::filesystem;

// A key that holds text also gives the fallback; nothing is converted, so "5" stored as text does
// not read as 5.
int32_t Prefs::getInt(std::string_view key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const int32_t* v = std::get_if<int32_t>(&it->second)) return *v;
    return fallback;
}

std::string Prefs::getString(std::string_view key, std::string fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

bool Prefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// Replaces whatever the key held, even a value of the other kind, and marks the store dirty even
// when the value is the same.
void Prefs::setInt(std::string_view key, int32_t v) {
    values_.insert_or_assign(std::string(key), Value(v));
    dirty_ = true;
}

void Prefs::setString(std::string_view key, std::string v) {
    values_.insert_or_assign(std::string(key), Value(std::move(v)));
    dirty_ = true;
}

void Prefs::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Removing an absent key leaves dirty_ alone, so it causes no needless write.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Prefs::clear() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

namespace {

nlohmann::json jsonOf(const std::map<std::string, Prefs::Value, std::less<>>& values) {
    // Starting from an object makes an empty store print as {}; a default json value would print
    // as null, which parse() refuses.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int32_t* i = std::get_if<int32_t>(&value)) out[key] = *i;
        else out[key] = std::get<std::string>(value);
    }
    return out;
}

const char* typeName(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "true/false";
    case nlohmann::json::value_t::number_float: return "a number with a fraction";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::binary: return "binary data";
    default: return "another type";
    }
}

// Quotes and escapes the key through JSON; the replace handler keeps dump() from throwing on bytes
// that are not UTF-8.
std::string quoteKey(std::string_view key) { return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// Writes all of `data` to a new file at `path` and forces it to the disk.
bool writeDurably(const std::string& path, const std::string& data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        // A signal may interrupt the write before any byte went out, so it is tried again; a short
        // write instead moves p on and loops for the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) { ::close(fd); return false; }
        p += n;
        left -= size_t(n);
    }
    // The data must reach the disk before the caller renames the file, or a crash could leave the
    // final name on incomplete contents.
    if (::fsync(fd) != 0) { ::close(fd); return false; }
    return ::close(fd) == 0;
}

void syncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // some file systems refuse this on folders; the rename stands either way
    ::close(fd);
}

}  // namespace

nlohmann::json Prefs::toJson() const { return jsonOf(values_); }

std::optional<std::map<std::string, Prefs::Value, std::less<>>> FilePrefs::parse(std::string_view text,
                                                                                std::string& error) {
    std::optional<nlohmann::json> parsed = parseJson(text, error, /*comments=*/false);
    if (!parsed) return std::nullopt;
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) {
        error = std::string("expected an object of keys, found ") +
                (doc.is_number_integer() ? "a number" : doc.is_string() ? "text" : typeName(doc));
        return std::nullopt;
    }
    std::map<std::string, Value, std::less<>> values;
    for (const auto& [key, v] : doc.items()) {
        if (v.is_string()) {
            values.emplace(key, v.get<std::string>());
        } else if (v.is_number_integer()) {
            constexpr auto lo = std::numeric_limits<int32_t>::min();
            constexpr auto hi = std::numeric_limits<int32_t>::max();
            // Large positive values are compared unsigned: 18446744073709551615 read as int64_t
            // would become -1 and pass the range check.
            bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(hi)
                                               : v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
            if (!fits) {
                error = "key " + quoteKey(key) + ": " + v.dump() + " is beyond the 32-bit integer range";
                return std::nullopt;
            }
            values.emplace(key, int32_t(v.get<int64_t>()));
        } else {
            error = "key " + quoteKey(key) + ": expected an integer or text, found " + typeName(v);
            return std::nullopt;
        }
    }
    return values;
}

std::string FilePrefs::serialize(const std::map<std::string, Value, std::less<>>& values) {
    // Text that is not UTF-8 cannot be written as JSON: such bytes become U+FFFD.
    return jsonOf(values).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

FilePrefs::FilePrefs(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;

    std::string what;
    if (!fs::is_regular_file(path_, ec)) {
        what = "not a file";
    } else if (std::optional<std::string> text = readFile(path_, &what)) {
        if (auto parsed = parse(*text, what)) {
            values_ = std::move(*parsed);
            return;
        }
    }
    keepAside(what);
}

// Clears values_ directly rather than through clear(), so dirty_ is not raised and an untouched
// store writes no file.
void FilePrefs::keepAside(const std::string& what) {
    // Keep the damaged file for a look later, beside every earlier one, and start from an empty store.
    values_.clear();
    std::error_code ec;
    std::string aside = path_ + ".damaged";
    // symlink_status does not follow links, so a dangling link also counts as a taken name. The
    // names tried run from .damaged through .damaged.2 up to .damaged.10000; if that last one is
    // taken too, the check below refuses the move.
    for (int n = 2; fs::symlink_status(aside, ec).type() != fs::file_type::not_found && n <= 10000; ++n)
        aside = path_ + ".damaged." + std::to_string(n);
    if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found)
        ec = std::make_error_code(std::errc::file_exists);
    else
        fs::rename(path_, aside, ec);
    problem_ = path_ + ": " + what;
    if (ec) problem_ += "; could not move it aside to " + aside + ": " + ec.message();
    else problem_ += "; kept it as " + aside + " and started empty";
}

std::string FilePrefs::checkFormat(const Format& format) {
    for (const auto& [key, value] : values_) {
        auto it = format.find(key);
        if (it == format.end()) continue;  // a key of another version of the game
        bool isInt = std::holds_alternative<int32_t>(value);
        if (isInt == (it->second == Kind::Int)) continue;
        keepAside("key " + quoteKey(key) + ": expected " + (isInt ? "text, found a number" : "a whole number, found text"));
        // Must return here: keepAside has emptied values_, so the loop's iterator and the key
        // reference are no longer valid.
        return problem_;
    }
    return {};
}

bool FilePrefs::save() {
    if (!dirty_) return true;
    fs::path target(path_);
    fs::path folder = target.parent_path();
    std::error_code ec;
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            saveError_ = path_ + ": cannot make the folder " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    std::string tmp = path_ + ".tmp";
    auto failed = [&](const std::string& what) {
        // Built before unlink, which may overwrite errno.
        saveError_ = path_ + ": " + what + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    };
    if (!writeDurably(tmp, serialize(values_))) return failed("cannot write " + tmp);
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) return failed("cannot replace it with " + tmp);
    // The rename is a change to the folder, which needs its own sync to survive a power loss. A
    // bare file name has an empty parent path, so the current folder is used.
    syncFolder(folder.empty() ? std::string(".") : folder.string());
    dirty_ = false;
    saveError_.clear();
    return true;
}

}  // namespace ew
