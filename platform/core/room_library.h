#pragma once
// Finds rooms and prefabs in the data folder and turns their JSON into scene
// objects. Room names are looked up in the list of files found at start, so a
// name can never reach outside the rooms folder.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ew {

class Engine;
class GameObject;

class RoomLibrary {
public:
    explicit RoomLibrary(std::string roomsDir);

    // The room's own spelling of a name matched case-insensitively; nothing if there is no such room.
    std::optional<std::string> resolve(std::string_view name) const;
    std::vector<std::string> roomNames() const;
    bool hasPrefab(std::string_view name) const;
    std::vector<std::string> prefabNames() const;
    const std::string& dir() const { return dir_; }

    // Reads and parses a room file. Nothing, with the reason logged, when the
    // name is not a room or the file is not valid JSON.
    std::optional<nlohmann::json> read(const std::string& name, Engine& engine, std::string& label);
    // Builds the room's objects and adds them to the scene (the old room must already be gone).
    // Broken objects are left out and logged. False when the data is not a room at all.
    bool build(const std::string& label, const nlohmann::json& room, Engine& engine);
    // Both, from text (tests and fuzzing); `label` names it in messages.
    bool loadFromText(const std::string& label, std::string_view text, Engine& engine);

    // A detached object tree built from a prefab (references resolved against the
    // scene as it is now). nullptr, with the reason logged, when it cannot be built.
    std::shared_ptr<GameObject> instantiatePrefab(const std::string& name, Engine& engine);

    // Parsed prefab JSON, cached; nullptr when there is none or it is broken.
    const nlohmann::json* prefabJson(std::string_view name, Engine& engine);
    // Parsed tileset JSON (rooms/tilesets/NAME.json: a shared tile legend), cached.
    const nlohmann::json* tilesetJson(std::string_view name, Engine& engine);

    static bool validRoomName(std::string_view name);

private:
    using JsonCache = std::map<std::string, std::optional<nlohmann::json>>;
    bool buildChecked(const std::string& label, const nlohmann::json& room, Engine& engine);
    const nlohmann::json* cachedJson(const char* folder, const std::string& stem, JsonCache& cache, Engine& engine);

    std::string dir_;
    std::map<std::string, std::string> rooms_;    // lower-case name -> file stem
    std::map<std::string, std::string> prefabs_;  // lower-case name -> file stem
    std::map<std::string, std::string> tilesets_; // lower-case name -> file stem
    JsonCache prefabCache_, tilesetCache_;
    // Which layers pass through which (rooms/world.layers.json), read into the
    // engine's layers before the first room is built.
    void readLayerRules(Engine& engine);
    bool layerRulesRead_ = false;
};

}  // namespace ew
