#pragma once
// Settings of the application: addresses and switches that belong neither to
// the rooms nor to the saved game (the intro video's address, web pages).
//
// They are a JSON object of names to values (comments allowed), read from
// "settings.json" in the data folder and then from "settings.json" in the
// user's folder (the folder of the preferences file), whose entries win:
//
//   { "introVideo": "video/intro.webm", "moreGamesUrl": "" }
//
// A file that is missing is no fault; a broken one is reported with its path
// and place and left out.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew {

class Engine;

class Settings {
public:
    // Reads the data folder's file, then the user's; problems go to `problems`.
    void load(const std::string& dataDir, const std::string& userDir, std::vector<std::string>& problems);
    // Adds the entries of one file over the ones read so far.
    bool merge(const std::string& path, std::vector<std::string>& problems);

    bool has(std::string_view key) const;
    // A text setting; `fallback` when missing or not text.
    std::string text(std::string_view key, const std::string& fallback = {}) const;
    const nlohmann::json& values() const { return values_; }

private:
    nlohmann::json values_ = nlohmann::json::object();
};

// The settings as the files hold them now, for this engine's data folder and
// user folder; problems are logged.
Settings readSettings(Engine& engine);

// Shows its object only while the named text setting is not empty: a button
// whose web address is left empty in the settings is hidden.
class SettingSwitch : public Behaviour {
public:
    static void declare(TypeBuilder<SettingSwitch>& t);
    std::string setting;
    void onStart() override;
};

void registerSettingsTypes(Registry& r);

}  // namespace ew
