/*
 * Builds a table of named settings from up to two JSON files and hides objects whose text setting
 * is empty. Settings::load clears the table and merges the data folder's file, then the user's, so
 * the order decides which value wins. readSettings finds the folders from the engine, logs the
 * problems gathered and returns a fresh table on each call.
 */
#include "platform/settings/settings.h"

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"

namespace ew {

// False means nothing was added, and only an unreadable, unparsable or non-object file adds a
// problem. Values are set after all checks, so a rejected file leaves the table as it was.
bool Settings::merge(const std::string& path, std::vector<std::string>& problems) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;  // no file: nothing to add
    std::string error;
    std::optional<std::string> text = readFile(path, &error);
    std::optional<nlohmann::json> parsed = text ? parseJson(*text, error) : std::nullopt;
    if (!parsed) {
        problems.push_back(path + ": " + error);
        return false;
    }
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) {
        problems.push_back(path + ": expected an object of setting names to values");
        return false;
    }
    // Replaces whole values by top-level name: a nested object from the later file is not combined
    // with the earlier one.
    for (auto& [k, v] : j.items()) values_[k] = v;
    return true;
}

void Settings::load(const std::string& dataDir, const std::string& userDir, std::vector<std::string>& problems) {
    values_ = nlohmann::json::object();
    // The result is ignored on purpose of the order: a broken file here does not keep the user's
    // from being read.
    if (!dataDir.empty()) merge(dataDir + "/settings.json", problems);
    if (!userDir.empty()) merge(userDir + "/settings.json", problems);
}

bool Settings::has(std::string_view key) const { return values_.contains(std::string(key)); }

// A number or boolean gives the fallback, but a stored empty string is returned as it is.
std::string Settings::text(std::string_view key, const std::string& fallback) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

Settings readSettings(Engine& engine) {
    std::string userDir;
    // "save/prefs.json" gives "save"; a bare file name has no parent, so the user's file is then
    // skipped.
    if (!engine.config().prefsPath.empty())
        userDir = std::filesystem::path(engine.config().prefsPath).parent_path().string();
    Settings s;
    std::vector<std::string> problems;
    s.load(engine.dataDir(), userDir, problems);
    for (const std::string& p : problems) engine.log().error(p);
    return s;
}

void SettingSwitch::declare(TypeBuilder<SettingSwitch>& t) { t.field("setting", &SettingSwitch::setting); }

void SettingSwitch::onStart() {
    // Missing, non-text and empty settings all come back empty here, so each of them hides the
    // object.
    if (readSettings(engine()).text(setting).empty()) object().setActive(false);
}

void registerSettingsTypes(Registry& r) { r.add<SettingSwitch>("SettingSwitch"); }

}  // namespace ew
