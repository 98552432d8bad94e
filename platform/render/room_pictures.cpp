/*
 * Walks a room's JSON and gathers the picture names it leads to, in the order first met.
 * picturesOfRoom loads the file and hands it to a Collector, which recurses through objects and
 * arrays and tests each string as a picture, an animation file or a prefab name. Prefabs and
 * tilesets go through the same recursion and add to the same list. Files that can't be read or
 * parsed contribute nothing and raise no error.
 */
#include "platform/render/room_pictures.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/room_library.h"
#include "platform/render/pictures.h"

namespace ew {

namespace {

using Json = nlohmann::json;

// The size test comes first because the unsigned subtraction would wrap for a string shorter than
// the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Anything from '#' on is cut before the extension is tested. A sheet counts only with such a
// suffix: "a.sheet.json#3" passes because the cut name is shorter than the whole, while plain
// "a.sheet.json" fails.
bool looksLikePicture(const std::string& s) {
    std::string file = s.substr(0, s.find('#'));
    return endsWith(file, ".svg") || endsWith(file, ".png") || (endsWith(file, ".sheet.json") && file.size() < s.size());
}

std::optional<Json> roomJson(Engine& engine, const std::string& room) {
    std::optional<std::string> name = engine.rooms().resolve(room);
    if (!name) return std::nullopt;
    std::optional<std::string> text = readFile(engine.rooms().dir() + "/" + *name + ".json");
    if (!text) return std::nullopt;
    // The last two arguments turn parse exceptions off and allow comments in the file, so bad JSON
    // comes back as a discarded value.
    Json j = Json::parse(*text, nullptr, false, true);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

bool isUi(const Json& object) {
    auto b = object.find("behaviours");
    if (b == object.end() || !b->is_array()) return false;
    for (const Json& behaviour : *b)
        if (behaviour.is_object() && behaviour.value("type", "") == "UIRect") return true;
    return false;
}

struct Collector {
    Engine& engine;
    std::set<std::string> seen, prefabs, tilesets;
    std::vector<std::string> out;

    void add(const std::string& name) {
        if (seen.insert(name).second) out.push_back(name);
    }

    void walk(const Json& j) {
        if (j.is_object()) {
            // A screen of the UI that starts hidden (the pause map, the game-over
            // panel) is made when it shows; hidden things of the world may show
            // as the room starts.
            if (auto a = j.find("active"); a != j.end() && a->is_boolean() && !a->get<bool>() && isUi(j)) return;
            if (auto p = j.find("prefab"); p != j.end() && p->is_string()) prefab(p->get<std::string>());
            if (auto t = j.find("tileset"); t != j.end() && t->is_string()) tileset(t->get<std::string>());
            for (const auto& v : j) walk(v);
        } else if (j.is_array()) {
            for (const auto& v : j) walk(v);
        } else if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            if (looksLikePicture(s)) add(s);
            else if (endsWith(s, ".anim.json")) animation(s);
            else if (engine.rooms().hasPrefab(s)) prefab(s);  // a prefab field
        }
    }
    void prefab(const std::string& name) {
        // The name is recorded before its JSON is walked, so prefabs that name each other, or
        // themselves, end the recursion here.
        if (!prefabs.insert(name).second) return;
        if (const Json* j = engine.rooms().prefabJson(name, engine)) walk(*j);
    }
    void tileset(const std::string& name) {
        if (!tilesets.insert(name).second) return;
        if (const Json* j = engine.rooms().tilesetJson(name, engine)) walk(*j);
    }
    void animation(const std::string& path) {
        std::optional<std::string> text = readFile(engine.dataDir() + "/" + path);
        if (!text) return;
        Json j = Json::parse(*text, nullptr, false, true);
        if (j.is_object() && j.contains("sheet") && j["sheet"].is_string())
            add(siblingPath(path, j["sheet"].get<std::string>()) + "#0");
    }
};

}  // namespace

std::vector<std::string> picturesOfRoom(Engine& engine, const std::string& room) {
    std::optional<Json> j = roomJson(engine, room);
    if (!j) return {};
    Collector c{engine, {}, {}, {}, {}};
    c.walk(*j);
    return c.out;
}

}  // namespace ew
