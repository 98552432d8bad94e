#pragma once
// The preferences store: integer and text values by key. The file backend
// writes the whole store to a temporary file and renames it over the old one,
// so a crash at any moment leaves the old or the new save, never a broken one.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace ew {

class Prefs {
public:
    using Value = std::variant<int32_t, std::string>;
    // What a key of the save holds; a key of the wrong kind means the file is damaged.
    enum class Kind { Int, Text };
    using Format = std::map<std::string, Kind, std::less<>>;
    virtual ~Prefs() = default;

    int32_t getInt(std::string_view key, int32_t fallback = 0) const;
    std::string getString(std::string_view key, std::string fallback = {}) const;
    bool hasKey(std::string_view key) const;
    void setInt(std::string_view key, int32_t v);
    void setString(std::string_view key, std::string v);
    void deleteKey(std::string_view key);
    void clear();
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }
    nlohmann::json toJson() const;
    bool dirty() const { return dirty_; }

    // Writes the store if it changed since the last save. Returns false on
    // failure, with the reason in saveError().
    virtual bool save() { dirty_ = false; return true; }
    const std::string& saveError() const { return saveError_; }

    // Checks the values read against the game's save format. A key holding
    // text where a number belongs (or the reverse) is damage like any other:
    // the file store keeps the file aside and starts empty. Returns the
    // problem for the log ("" when the values fit).
    virtual std::string checkFormat(const Format&) { return {}; }

protected:
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    std::string saveError_;
};

// The store kept in a file.
class FilePrefs : public Prefs {
public:
    // Reads the file. A damaged file is renamed to "<path>.damaged" (or
    // "<path>.damaged.2", ".3" ... when that is taken: no damaged copy is ever
    // replaced) and reported through `problem()`; the store then starts empty.
    explicit FilePrefs(std::string path);
    // Writes "<path>.tmp" beside the file, forces it to the disk and renames it
    // over the file; creates missing folders. On failure the old file stays,
    // the store stays dirty and this returns false.
    bool save() override;
    std::string checkFormat(const Format& format) override;
    const std::string& path() const { return path_; }
    // Empty when the file read cleanly (or did not exist).
    const std::string& problem() const { return problem_; }

    // Parses store text: a JSON object whose values are 32-bit integers or text.
    // Fills `error` and returns nothing when it is anything else.
    static std::optional<std::map<std::string, Value, std::less<>>> parse(std::string_view text, std::string& error);
    static std::string serialize(const std::map<std::string, Value, std::less<>>& values);

private:
    // Moves the damaged file aside and starts empty; `what` is the damage.
    void keepAside(const std::string& what);
    std::string path_;
    std::string problem_;
};

}  // namespace ew
