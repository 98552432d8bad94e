// Feeds room files to the room loader. The loader must refuse or load them
// without crashing, and every room must run and end cleanly. A prefab file
// (an object, not a room) is loaded as a room holding one instance of it.
//
// Bytes alone rarely make a room that gets far into the loader, so the
// mutator works on the structure: it parses the input (rooms and prefabs
// shipped with the game are the seeds), changes values, keys and nesting,
// and writes it out again; input that is not JSON gets libFuzzer's own
// byte mutations.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/room_library.h"

namespace {

using Json = nlohmann::json;

ew::Engine& engine() {
    static ew::Engine* e = [] {
        auto* en = new ew::Engine(ew::EngineConfig{});
        ew::game::registerGameTypes(en->registry());
        en->log().quiet = true;
        return en;
    }();
    return *e;
}

bool isRoom(const Json& j) {
    return j.is_object() && (j.contains("objects") || j.contains("tiles") || j.contains("gravity"));
}

// Names worth trying: behaviour types and their fields, prefabs, object keys.
struct Names {
    std::vector<std::string> types, fields, prefabs, keys;
};

const Names& names() {
    static const Names n = [] {
        Names out;
        for (auto& [name, info] : engine().registry().types()) {
            out.types.push_back(name);
            for (auto& f : info.fields) out.fields.push_back(f.name);
        }
        out.prefabs = engine().rooms().prefabNames();
        out.keys = {"name", "tag", "layer", "active", "persistent", "position", "rotation", "scale", "behaviours",
                    "children", "prefab", "fields", "set", "type", "enabled", "objects", "tiles", "gravity",
                    "legend", "rows", "size", "origin", "tileset", "solid", "picture", "bogus", "postion"};
        return out;
    }();
    return n;
}

using Rng = std::minstd_rand;

const std::string& pick(const std::vector<std::string>& v, Rng& r) {
    static const std::string none;
    return v.empty() ? none : v[r() % v.size()];
}

// Every node of the tree, parents before children.
void nodes(Json& j, std::vector<Json*>& out) {
    out.push_back(&j);
    if (j.is_object() || j.is_array())
        for (auto& c : j) nodes(c, out);
}

Json oddNumber(Rng& r) {
    static const double values[] = {0, -1, 1, 0.5, 1e39, -1e39, 1e30, 1e-30, 1e6, 1e6 + 1, 65536, 16384, 1024, 1025};
    static const long long wholes[] = {2147483648LL, -2147483649LL, 2147483647, -2147483648LL, 4294967297LL, 0, -1, 10000};
    if (r() % 2) return values[r() % std::size(values)];
    return wholes[r() % std::size(wholes)];
}

Json someValue(Rng& r, const Json& like) {
    switch (r() % 9) {
    case 0: return oddNumber(r);
    case 1: return pick(names().prefabs, r);
    case 2: return pick(names().types, r);
    case 3: return Json::array({oddNumber(r), oddNumber(r)});
    case 4: return Json::object({{"prefab", pick(names().prefabs, r)}});
    case 5: return Json::object({{"type", pick(names().types, r)}, {pick(names().fields, r), oddNumber(r)}});
    case 6: return r() % 2 == 0;
    case 7: return like;  // a copy of something else of the file: nesting grows
    default: return nullptr;
    }
}

void mutate(Json& root, Rng& r) {
    std::vector<Json*> all;
    nodes(root, all);
    Json& n = *all[r() % all.size()];
    const Json other = *all[r() % all.size()];  // a copy: it may lie inside what changes
    switch (r() % 8) {
    case 0:  // a value changes
        if (!n.is_object() && !n.is_array()) n = someValue(r, Json());
        else if (n.is_array() && !n.empty()) n[r() % n.size()] = someValue(r, other);
        break;
    case 1:  // a key is renamed, to one that means something or a typo
        if (n.is_object() && !n.empty()) {
            auto it = std::next(n.begin(), long(r() % n.size()));
            Json v = *it;
            std::string from = it.key();
            n.erase(from);
            n[r() % 2 ? pick(names().keys, r) : pick(names().fields, r)] = std::move(v);
        }
        break;
    case 2:  // a key is removed
        if (n.is_object() && !n.empty()) n.erase(std::next(n.begin(), long(r() % n.size())).key());
        break;
    case 3:  // a key is added
        if (n.is_object()) n[r() % 2 ? pick(names().keys, r) : pick(names().fields, r)] = someValue(r, other);
        break;
    case 4:  // an object gains children, copies of itself or of another part
        if (n.is_object()) n["children"].is_array() ? n["children"].push_back(other) : void(n["children"] = Json::array({other}));
        break;
    case 5:  // a list grows by a copy of one of its items
        if (n.is_array() && !n.empty()) n.push_back(n[r() % n.size()]);
        break;
    case 6:  // a type swaps
        if (n.is_number()) n = n.dump();
        else if (n.is_string()) n = oddNumber(r);
        else if (n.is_array()) n = Json::object();
        else if (n.is_object()) n = Json::array();
        break;
    default:  // a prefab instance appears among the room's objects
        if (root.is_object() && root.contains("objects") && root["objects"].is_array())
            root["objects"].push_back(someValue(r, other));
        break;
    }
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    std::string error;
    std::optional<Json> j = ew::parseJson(std::string_view(reinterpret_cast<const char*>(data), size), error);
    Rng r(seed);
    if (!j || r() % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    for (unsigned k = 1 + r() % 3; k > 0; --k) mutate(*j, r);
    std::string out = j->dump(-1, ' ', false, Json::error_handler_t::replace);
    if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ew::Engine& e = engine();
    e.log().clear();
    std::string error;
    std::optional<Json> j = ew::parseJson(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (j) {
        if (!isRoom(*j) && j->is_object()) *j = Json::object({{"objects", Json::array({std::move(*j)})}});
        e.rooms().build("fuzz.json", *j, e);
        e.run(2);
        e.scene().clearAll();
    }
    return 0;
}
