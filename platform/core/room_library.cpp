/*
 * Turns JSON files of rooms, prefabs and tilesets into trees of game objects and puts finished
 * rooms into the scene. The library lists the files by lower-cased name and caches parsed prefabs
 * and tilesets, while a Builder carries one load. Building comes first and only queues the names
 * that fields refer to; resolving then looks them up, once the whole room exists, and builds the
 * templates that prefab fields name. A shared budget caps the objects of one load, nested builders
 * included. Room objects reach the scene last, so a load refused earlier adds none of them.
 */
#include "platform/core/room_library.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/tile_grid.h"
#include "platform/physics/physics.h"

namespace ew {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// The key form of file names, which makes lookups ignore case. The cast matters: std::tolower is
// undefined for a negative char, which bytes above 127 are where char is signed.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Maps the lower-cased stem to the spelling on disk, for example "level1" to "Level1". A folder
// that is missing or cannot be read gives an empty map, not an exception, because errors go to ec.
// If two stems differ only in case, the one listed last wins.
std::map<std::string, std::string> listJson(const fs::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        std::string stem = it->path().stem().string();
        // The name check also keeps world.layers.json out of the rooms: its stem "world.layers"
        // contains a dot.
        if (RoomLibrary::validRoomName(stem)) out[lower(stem)] = stem;
    }
    return out;
}

// Prefabs inside prefabs, and prefabs named by the fields of prefabs, go at most this deep.
constexpr int kMaxPrefabDepth = 8;
// Objects one room load may make, prefabs counted with all their objects and
// the templates their fields name: a prefab holding copies of itself stops here.
constexpr int kMaxRoomObjects = 20000;
// Cells of a tile grid (rows times the longest row), and the largest tile.
constexpr size_t kMaxTileCells = 250000;
// The message in buildTiles spells this limit out as 1024, so change both together.
constexpr float kMaxTileSize = 1024;

// What a whole load shares, templates built for prefab fields included.
struct LoadBudget {
    // Counts up only: an object that later turns out broken keeps its share, so the cap limits the
    // work done and not just the objects kept.
    int objects = 0;
    // Once set it stays set and ends the whole load, unlike a broken object, which is merely left
    // out.
    bool exceeded = false;
};

// One room load: builds objects, defers references until every object exists.
//
// References are queued while objects are built and point into the fields that
// receive them. So that none can outlive its field: a build that fails takes
// back everything it queued (the object it was building is freed), and a field
// read again (a prefab instance overriding its prefab's value) drops what the
// earlier read queued.
class Builder : public LoadContext {
public:
    // prefabDepth counts builders started for prefab fields (a template naming a template). It is
    // separate from the depth passed to build, which counts prefabs used as objects inside
    // prefabs.
    Builder(Engine& engine, RoomLibrary& lib, std::string label, LoadBudget& budget, int prefabDepth = 0)
        : engine_(engine), lib_(lib), label_(std::move(label)), budget_(budget), prefabDepth_(prefabDepth) {}

    // Builds an object (plain or a prefab instance). nullptr when it is broken; the reason is logged.
    std::shared_ptr<GameObject> build(const Json& j, int depth = 0) {
        // Objects are built recursively and append to the same queues, so whatever lies past these
        // lengths at the end belongs to this object or to something under it.
        const Mark mark{refs_.size(), prefabRefs_.size(), persistent_.size()};
        std::shared_ptr<GameObject> obj = buildObject(j, depth);
        if (!obj) {
            // These calls only shrink. A field read again removes entries queued within the same
            // build, so the queues cannot have become shorter than the mark.
            refs_.resize(mark.refs, DeferredRef{});
            prefabRefs_.resize(mark.prefabs, DeferredPrefab{});
            persistent_.resize(mark.persistent);
        }
        return obj;
    }

    bool budgetExceeded() const { return budget_.exceeded; }

    // Call this through build, which cleans the queues after a nullptr. The depth grows by one for
    // each prefab entered; children keep their parent's depth.
    std::shared_ptr<GameObject> buildObject(const Json& j, int depth) {
        if (budget_.exceeded) return nullptr;  // said once, when it was reached
        if (!j.is_object()) {
            problem("an object must be a JSON object");
            return nullptr;
        }
        // A name that is not text counts as empty here, just for the messages; apply reports it as
        // an error.
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
        ObjectScope scope(*this, name);
        std::shared_ptr<GameObject> obj;
        if (j.contains("prefab")) {
            if (!j["prefab"].is_string()) return fail("prefab: expected a prefab name");
            std::string pname = j["prefab"].get<std::string>();
            // A room object starts at depth 0 and the contents of its prefab are built at depth 1.
            // A "prefab" key is accepted at depths 0 to 8 and refused at 9, which ends a prefab
            // that contains itself.
            if (depth > kMaxPrefabDepth) return fail("prefab \"" + pname + "\": prefabs nest too deep");
            const Json* pj = lib_.prefabJson(pname, engine_);
            if (!pj) return fail("no prefab named \"" + pname + "\"");
            // The prefab's own keys are applied inside this call and the instance's keys by the
            // apply below, so the instance wins. The instance adds nothing to the budget itself,
            // as the prefab's root is counted in the nested call.
            obj = build(*pj, depth + 1);
            // With the budget spent, the reason has been logged already, and each enclosing level
            // returns quietly instead of blaming its prefab.
            if (!obj) return budget_.exceeded ? nullptr : fail("prefab \"" + pname + "\" is broken");
        } else {
            // Counted before the object is made: number 20000 is still built, number 20001 refuses
            // the load.
            if (++budget_.objects > kMaxRoomObjects) {
                budget_.exceeded = true;
                return fail("more than " + std::to_string(kMaxRoomObjects) +
                            " objects (prefabs counted with all their objects): the room is refused");
            }
            obj = std::make_shared<GameObject>(name);
        }
        if (!apply(*obj, j, depth)) return nullptr;
        return obj;
    }

    // Applies object keys, field overrides, extra behaviours and children.
    bool apply(GameObject& obj, const Json& j, int depth) {
        // A key outside this set rejects the object, so a misspelt key shows up as an error.
        // "comment" is accepted and has no effect.
        static const std::set<std::string> known = {"name", "tag", "layer", "active", "persistent", "position",
                                                    "rotation", "scale", "behaviours", "children", "prefab",
                                                    "fields", "set", "comment"};
        // This pass handles the plain keys. Those that depend on one another wait until after the
        // loop and run in a fixed order: behaviours, fields, set, children.
        for (auto& [key, value] : j.items()) {
            if (!known.count(key)) {
                problem("unknown key \"" + key + "\"");
                return false;
            }
            std::string err;
            if (key == "name") {
                if (!value.is_string()) { problem("name: expected text"); return false; }
                obj.name = value.get<std::string>();
            } else if (key == "tag") {
                if (!value.is_string()) { problem("tag: expected text"); return false; }
                obj.tag = value.get<std::string>();
            } else if (key == "layer") {
                if (!value.is_string()) { problem("layer: expected a layer name"); return false; }
                int idx = engine_.layers().index(value.get<std::string>());
                if (idx < 0) { problem("layer: too many layers"); return false; }
                obj.layer = idx;
            } else if (key == "active") {
                if (!value.is_boolean()) { problem("active: expected true or false"); return false; }
                obj.setActive(value.get<bool>());
            } else if (key == "persistent") {
                if (!value.is_boolean()) { problem("persistent: expected true or false"); return false; }
                // Queued rather than stored in the object, since a prefab and its instance may
                // both give the key. A prefab's true followed by the instance's false counts as
                // false.
                persistent_.push_back({&obj, value.get<bool>()});
            } else if (key == "position") {
                err = FieldCodec<Vec3>::read(value, obj.localPosition, *this);
            } else if (key == "rotation") {
                err = FieldCodec<float>::read(value, obj.localRotation, *this);
            } else if (key == "scale") {
                // Read into a local and then fixed up, because a flat scale must keep a depth of
                // 1: [2, 3] becomes (2, 3, 1), whatever readVec leaves in z.
                Vec3 s{1, 1, 1};
                err = FieldCodec<Vec3>::read(value, s, *this);
                if (value.is_array() && value.size() == 2) s.z = 1;
                obj.localScale = s;
            }
            if (!err.empty()) {
                problem(key + ": " + err);
                return false;
            }
        }
        if (j.contains("behaviours")) {
            const Json& list = j["behaviours"];
            if (!list.is_array()) { problem("behaviours: expected a list"); return false; }
            for (const Json& bj : list)
                if (!addBehaviour(obj, bj)) return false;
        }
        // Runs after "behaviours", so it can change behaviours that came with the prefab as well
        // as those just added.
        if (j.contains("fields") && !overrideFields(obj, j["fields"])) return false;
        // Runs before "children", so the paths reach the children a prefab brought along and not
        // those listed beside this key.
        if (j.contains("set")) {
            const Json& set = j["set"];
            if (!set.is_object()) { problem("set: expected an object of child paths"); return false; }
            for (auto& [path, value] : set.items()) {
                GameObject* child = obj.findPath(path);
                if (!child) { problem("set: no child \"" + path + "\""); return false; }
                // An override may adjust a child but not change what it is made of, which is why
                // the keys that add behaviours, children or prefabs are refused.
                if (!value.is_object() || value.contains("behaviours") || value.contains("children") ||
                    value.contains("prefab")) {
                    problem("set \"" + path + "\": only object keys and \"fields\" may be overridden");
                    return false;
                }
                ObjectScope scope(*this, path);
                // The child goes through the same apply, so its fields are read a second time;
                // readField then drops the references queued by the first reading.
                if (!apply(*child, value, depth)) return false;
            }
        }
        if (j.contains("children")) {
            const Json& list = j["children"];
            if (!list.is_array()) { problem("children: expected a list"); return false; }
            for (const Json& cj : list) {
                // A child gets the same depth, so deep trees of plain objects do not use up the
                // prefab limit.
                std::shared_ptr<GameObject> c = build(cj, depth);
                // Tells the two reasons for a nullptr apart: a spent budget must fail the parent
                // too, while a broken child is skipped.
                if (budget_.exceeded) return false;
                if (!c) continue;  // a broken child is left out, the rest stays
                adopt(obj, std::move(c));
            }
        }
        return true;
    }

    bool addBehaviour(GameObject& obj, const Json& bj) {
        if (!bj.is_object() || !bj.contains("type") || !bj["type"].is_string()) {
            problem("a behaviour needs a \"type\"");
            return false;
        }
        std::string type = bj["type"].get<std::string>();
        std::unique_ptr<Behaviour> b = engine_.registry().create(type);
        if (!b) {
            problem("unknown behaviour \"" + type + "\"");
            return false;
        }
        Behaviour* raw = b.get();
        // Attach before reading any field: readField asks the behaviour for its object, to know
        // where name lookups start. The object owns the behaviour from here on and raw is just a
        // way to reach it.
        obj.addBehaviour(std::move(b));
        for (auto& [key, value] : bj.items()) {
            if (key == "type" || key == "comment") continue;
            // "enabled" is a member of Behaviour itself and is set directly, without going through
            // the type's field table.
            if (key == "enabled") {
                if (!value.is_boolean()) { problem(type + ".enabled: expected true or false"); return false; }
                raw->enabled = value.get<bool>();
                continue;
            }
            if (!readField(*raw, type, key, value)) return false;
        }
        return true;
    }

    // Changes behaviours the object already has and does not add any; naming an absent one fails
    // the whole object.
    bool overrideFields(GameObject& obj, const Json& fields) {
        if (!fields.is_object()) { problem("fields: expected an object of behaviour names"); return false; }
        for (auto& [type, values] : fields.items()) {
            Behaviour* b = obj.behaviour(type);
            if (!b) { problem("fields: the object has no " + type); return false; }
            if (!values.is_object()) { problem("fields." + type + ": expected an object"); return false; }
            for (auto& [key, value] : values.items())
                if (!readField(*b, type, key, value)) return false;
        }
        return true;
    }

    bool readField(Behaviour& b, const std::string& type, const std::string& key, const Json& value) {
        const FieldInfo* f = b.type().field(key);
        if (!f) {
            problem(type + ": unknown field \"" + key + "\"");
            return false;
        }
        // A field read again replaces its value whole: what the earlier read queued goes.
        if (!readFields_.insert({&b, f}).second) {
            // Matching by behaviour and field removes the references of a whole list at once. If a
            // prefab queued three names for a list and the instance gives one, all three must go,
            // because their setters point at elements the new reading destroys.
            std::erase_if(refs_, [&](const DeferredRef& r) { return r.behaviour == &b && r.field == f; });
            std::erase_if(prefabRefs_, [&](const DeferredPrefab& r) { return r.behaviour == &b && r.field == f; });
        }
        // These members tell resolveObject and resolvePrefab which field is asking, as the codecs
        // do not pass that on. They are cleared after the read so that later messages and queue
        // entries do not carry a stale field.
        fieldWhere_ = type + "." + key;
        owner_ = &b.object();
        reading_ = {&b, f};
        std::string err = f->read(b, value, *this);
        reading_ = {};
        fieldWhere_.clear();
        owner_ = nullptr;
        if (!err.empty()) {
            problem(type + "." + key + ": " + err);
            return false;
        }
        return true;
    }

    static void adopt(GameObject& parent, std::shared_ptr<GameObject> child) {
        // Detached trees are wired by hand; Scene::add attaches the whole tree later.
        child->setParent(&parent, false);
    }

    // LoadContext
    void resolveObject(const std::string& path, std::function<void(GameObject*)> set) override {
        // The position text is made now, because names_ has been unwound by the time resolve
        // reports a missing object.
        refs_.push_back({path, std::move(set), where(), owner_, reading_.first, reading_.second});
    }
    void resolvePrefab(const std::string& name, PrefabRef& out) override {
        // Keeps the address of the field itself, so the field must stay in place until resolve
        // writes to it.
        prefabRefs_.push_back({name, &out, where(), reading_.first, reading_.second});
    }

    // Builds the tile grid's object: the pictures plus merged colliders on one static body.
    std::shared_ptr<GameObject> buildTiles(const Json& t) {
        ObjectScope scope(*this, "tiles");
        if (!t.is_object()) return fail("expected an object");
        float size = 16;
        Vec2 origin;
        std::string err;
        if (t.contains("size")) err = FieldCodec<float>::read(t["size"], size, *this);
        // Skipped after a bad size, so the first error is the one reported.
        if (err.empty() && t.contains("origin")) err = FieldCodec<Vec2>::read(t["origin"], origin, *this);
        if (!err.empty()) return fail(err);
        if (!(size > 0) || size > kMaxTileSize) return fail("size: must be above 0 and at most 1024");
        if (!t.contains("rows") || !t["rows"].is_array()) return fail("rows: expected a list of text rows");
        // Measured before any row is copied. Rows that are not text count as length 0 here and are
        // refused further down. 500 rows of up to 500 tiles make exactly 250000 and pass; one
        // longer row of 501 makes it 250500 and fails.
        size_t longest = 0;
        for (const Json& row : t["rows"])
            if (row.is_string()) longest = std::max(longest, row.get_ref<const std::string&>().size());
        if (t["rows"].size() * longest > kMaxTileCells)
            return fail("rows: " + std::to_string(t["rows"].size()) + " rows of up to " + std::to_string(longest) +
                        " tiles is more than " + std::to_string(kMaxTileCells) + " tiles");
        // The legend: a shared tileset's (rooms/tilesets/NAME.json), then the room's own entries on top.
        Json legend = Json::object();
        if (t.contains("tileset")) {
            if (!t["tileset"].is_string()) return fail("tileset: expected the name of a file in rooms/tilesets");
            const std::string setName = t["tileset"].get<std::string>();
            const Json* set = lib_.tilesetJson(setName, engine_);
            if (!set) return fail("tileset: no usable tileset named \"" + setName + "\" in rooms/tilesets");
            if (!set->contains("legend") || !(*set)["legend"].is_object())
                return fail("tileset \"" + setName + "\": legend: expected an object");
            // A copy, because the room's entries are written into it and the cached tileset serves
            // other rooms too.
            legend = (*set)["legend"];
        }
        if (t.contains("legend")) {
            if (!t["legend"].is_object()) return fail("legend: expected an object");
            // An entry is replaced whole, not merged. If the tileset marks "#" as solid and the
            // room redefines "#" with just a picture, "#" is no longer solid.
            for (auto& [ch, def] : t["legend"].items()) legend[ch] = def;
        } else if (!t.contains("tileset")) {
            return fail("legend: expected an object (or a tileset)");
        }
        auto grid = engine_.registry().create("TileGrid");
        auto* tg = static_cast<TileGrid*>(grid.get());
        tg->tileSize = size;
        tg->origin = origin;
        std::set<char> solidChars;
        for (auto& [ch, def] : legend.items()) {
            // The size is in bytes, so a character that takes several bytes in UTF-8 is refused as
            // a key; the rows are read byte by byte as well.
            if (ch.size() != 1) return fail("legend: keys must be single characters, not \"" + ch + "\"");
            if (!def.is_object()) return fail("legend \"" + ch + "\": expected an object");
            tg->legendChars += ch[0];
            PictureRef pic;
            if (def.contains("picture")) {
                err = FieldCodec<PictureRef>::read(def["picture"], pic, *this);
                if (!err.empty()) return fail("legend \"" + ch + "\".picture: " + err);
            }
            // Pushed even without a picture: legendChars and legendPictures run in parallel, and
            // entry i of one belongs to entry i of the other.
            tg->legendPictures.push_back(pic);
            if (def.contains("solid")) {
                if (!def["solid"].is_boolean()) return fail("legend \"" + ch + "\".solid: expected true or false");
                if (def["solid"].get<bool>()) solidChars.insert(ch[0]);
            }
        }
        std::vector<std::string> cells;  // the collider's: '#' solid
        for (size_t r = 0; r < t["rows"].size(); ++r) {
            const Json& row = t["rows"][r];
            if (!row.is_string()) return fail("rows[" + std::to_string(r) + "]: expected text");
            std::string s = row.get<std::string>();
            // Starts as all empty, with the same length as the row. With "#" solid and "g" not,
            // the row "g# x" gives the cells ".#..", and the unknown x is turned into a space in
            // the picture row.
            std::string line(s.size(), '.');
            for (size_t c = 0; c < s.size(); ++c) {
                // A space means an empty cell and needs no legend entry. An unknown character is
                // logged and blanked, and the grid is still built.
                if (s[c] != ' ' && tg->legendChars.find(s[c]) == std::string::npos) {
                    problem("rows[" + std::to_string(r) + "] column " + std::to_string(c) + ": '" +
                            std::string(1, s[c]) + "' is not in the legend");
                    s[c] = ' ';
                }
                if (solidChars.count(s[c])) line[c] = '#';
            }
            tg->rows.push_back(s);
            cells.push_back(std::move(line));
        }
        auto obj = std::make_shared<GameObject>("Tiles");
        // Without a text value the defaults apply: tag "Solid" and layer "Platforms".
        obj->tag = t.contains("tag") && t["tag"].is_string() ? t["tag"].get<std::string>() : "Solid";
        obj->layer = engine_.layers().index(t.contains("layer") && t["layer"].is_string()
                                                ? t["layer"].get<std::string>() : "Platforms");
        if (obj->layer < 0) return fail("layer: too many layers");
        obj->addBehaviour(std::move(grid));
        auto body = engine_.registry().create("Rigidbody2D");
        if (auto* rb = dynamic_cast<Rigidbody2D*>(body.get())) rb->bodyType = BodyType::Static;
        obj->addBehaviour(std::move(body));
        // The solid cells as one collider: outlines without seams along the faces.
        auto collider = engine_.registry().create("TileCollider2D");
        auto* tc = static_cast<TileCollider2D*>(collider.get());
        // The same size and origin as the grid, so that the collider's outlines lie exactly on the
        // drawn tiles.
        tc->tileSize = size;
        tc->offset = origin;
        tc->cells = std::move(cells);
        obj->addBehaviour(std::move(collider));
        return obj;
    }

    // Second phase: every object exists; point references at them.
    void resolve(const std::vector<std::shared_ptr<GameObject>>& roots) {
        auto inTree = [](GameObject& root, const std::string& path) -> GameObject* {
            // A path may start with the root's own name: from a root "Door", "Door/Handle" first
            // tries "Handle" below it. If that finds nothing, the full path is tried below the
            // root.
            if (path.find('/') != std::string::npos) {
                size_t slash = path.find('/');
                if (root.name == path.substr(0, slash))
                    if (GameObject* f = root.findPath(path.substr(slash + 1))) return f;
                return root.findPath(path);
            }
            GameObject* hit = nullptr;
            root.visit([&](GameObject& o) { if (!hit && o.name == path) hit = &o; });
            return hit;
        };
        // Nearest first: the owner's subtree, then each ancestor's, then the room, then the scene.
        auto search = [&](const std::string& path, GameObject* owner) -> GameObject* {
            // Walking up from the owner keeps copies apart: with two instances of one prefab, each
            // reference to "Handle" finds the one in its own tree before the other. A null owner
            // skips straight to the roots.
            for (GameObject* o = owner; o; o = o->parent())
                if (GameObject* f = inTree(*o, path)) return f;
            for (auto& r : roots)
                if (GameObject* f = inTree(*r, path)) return f;
            // The room's own objects are not in the scene yet, so this finds what was there
            // before, such as persistent objects.
            if (GameObject* p = engine_.scene().findPath(path)) return p;
            return engine_.scene().findAny(path);
        };
        for (auto& ref : refs_) {
            GameObject* target = search(ref.path, ref.owner);
            if (!target) engine_.log().error(label_ + ": " + ref.where + ": no object named \"" + ref.path + "\"");
            // The setter runs for a missing target too and receives nullptr; the error is logged
            // and the load goes on.
            ref.set(target);
        }
        for (auto& pr : prefabRefs_) {
            // A prefab file takes precedence over an object of the same name.
            if (lib_.hasPrefab(pr.name)) {
                // The room's builder has depth 0 and each template's builder one more, so the
                // builder at depth 8 makes no further templates. This ends a prefab whose field
                // names the prefab itself.
                if (prefabDepth_ >= kMaxPrefabDepth) {
                    engine_.log().error(label_ + ": " + pr.where + ": prefab \"" + pr.name +
                                        "\": prefabs named by prefabs go too deep");
                    continue;
                }
                // No message here: the limit has been logged, and buildChecked refuses the room
                // after resolve.
                if (budget_.exceeded) continue;
                // A builder of its own gives the template its own queues and lets its names
                // resolve within the template first, then in the scene, but not in the room being
                // loaded. The budget is the shared one, so templates count towards the room's
                // limit.
                auto sub = std::make_unique<Builder>(engine_, lib_, label_, budget_, prefabDepth_ + 1);
                const Json* pj = lib_.prefabJson(pr.name, engine_);
                std::shared_ptr<GameObject> tmpl = pj ? sub->build(*pj) : nullptr;
                if (tmpl) sub->resolve({tmpl});
                pr.out->object = tmpl;
                if (!tmpl) engine_.log().error(label_ + ": " + pr.where + ": prefab \"" + pr.name + "\" is broken");
                continue;
            }
            GameObject* target = search(pr.name, nullptr);
            // The field shares ownership of the object itself, no copy is made. This works because
            // the builder creates objects with make_shared.
            if (target) pr.out->object = target->shared_from_this();
            else engine_.log().error(label_ + ": " + pr.where + ": no prefab or object named \"" + pr.name + "\"");
        }
    }

    // Searches backwards so the entry read last decides: an instance's key is queued after its
    // prefab's. An object without the key is not persistent.
    bool isPersistent(GameObject* o) const {
        for (auto it = persistent_.rbegin(); it != persistent_.rend(); ++it)
            if (it->first == o) return it->second;
        return false;
    }
    int problems() const { return problems_; }

private:
    struct DeferredRef {
        std::string path;
        std::function<void(GameObject*)> set;
        std::string where;
        GameObject* owner = nullptr;  // the object whose field it is: names are looked up near it first
        const Behaviour* behaviour = nullptr;  // the field it fills
        const FieldInfo* field = nullptr;
    };
    // Has no owner, unlike DeferredRef: a name that is no prefab is looked up from the room's
    // roots, not near the object that uses it.
    struct DeferredPrefab {
        std::string name;
        PrefabRef* out = nullptr;
        std::string where;
        const Behaviour* behaviour = nullptr;
        const FieldInfo* field = nullptr;
    };
    // How long the queues were when a build began.
    struct Mark {
        size_t refs, prefabs, persistent;
    };
    // Keeps the path of objects being built, for messages.
    struct ObjectScope {
        // Popping in the destructor keeps names_ balanced on the many early returns of the build
        // methods.
        ObjectScope(Builder& b, const std::string& name) : b_(b) { b_.names_.push_back(name); }
        ~ObjectScope() { b_.names_.pop_back(); }
        Builder& b_;
    };

    // Gives text such as: object "Door/Handle": Switch.target. The field part appears just while
    // readField is at work.
    std::string where() const {
        std::string s = "object \"";
        for (size_t i = 0; i < names_.size(); ++i) s += (i ? "/" : "") + names_[i];
        s += "\"";
        if (!fieldWhere_.empty()) s += ": " + fieldWhere_;
        return s;
    }
    void problem(const std::string& msg) {
        ++problems_;
        std::string s = "object \"";
        for (size_t i = 0; i < names_.size(); ++i) s += (i ? "/" : "") + names_[i];
        engine_.log().error(label_ + ": " + s + "\": " + msg);
    }
    // Logs and returns an empty pointer, so a build method can report and give up in one
    // statement.
    std::shared_ptr<GameObject> fail(const std::string& msg) {
        problem(msg);
        return nullptr;
    }

    Engine& engine_;
    RoomLibrary& lib_;
    std::string label_;
    std::vector<std::string> names_;
    std::string fieldWhere_;
    // Set only while readField runs; elsewhere it is null.
    GameObject* owner_ = nullptr;
    // Held by reference, so the budget must outlive the builder and the nested builders it starts.
    LoadBudget& budget_;
    int prefabDepth_ = 0;
    std::vector<DeferredRef> refs_;
    std::vector<DeferredPrefab> prefabRefs_;
    std::pair<const Behaviour*, const FieldInfo*> reading_{};   // the field being read now
    // Addresses of freed behaviours may remain here after a failed build. If one is reused, the
    // erase in readField simply finds nothing, since build has already cut those entries from the
    // queues.
    std::set<std::pair<const Behaviour*, const FieldInfo*>> readFields_;
    std::vector<std::pair<GameObject*, bool>> persistent_;  // "persistent" keys in the order read; the last counts
    int problems_ = 0;
};

}  // namespace

RoomLibrary::RoomLibrary(std::string roomsDir) : dir_(std::move(roomsDir)) {
    // The listing does not go into subfolders, so prefabs and tilesets do not show up as rooms.
    rooms_ = listJson(dir_);
    prefabs_ = listJson(fs::path(dir_) / "prefabs");
    tilesets_ = listJson(fs::path(dir_) / "tilesets");
}

// Accepts 1 to 64 letters, digits, underscores or hyphens. Without dots or separators, a name
// joined to a folder and ".json" is always a file directly in that folder.
bool RoomLibrary::validRoomName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// Returns the spelling on disk, which opening the file needs where file names are case-sensitive:
// "LEVEL1" may give "Level1".
std::optional<std::string> RoomLibrary::resolve(std::string_view name) const {
    if (!validRoomName(name)) return std::nullopt;
    auto it = rooms_.find(lower(name));
    if (it == rooms_.end()) return std::nullopt;
    return it->second;
}

// Sorted by the lower-cased keys, but returned in the spelling on disk.
std::vector<std::string> RoomLibrary::roomNames() const {
    std::vector<std::string> out;
    for (auto& [k, v] : rooms_) out.push_back(v);
    return out;
}

// Says that a file is listed, not that it can be used: prefabJson may still return nullptr for it.
bool RoomLibrary::hasPrefab(std::string_view name) const {
    return validRoomName(name) && prefabs_.count(lower(name)) > 0;
}

std::vector<std::string> RoomLibrary::prefabNames() const {
    std::vector<std::string> out;
    for (auto& [k, v] : prefabs_) out.push_back(v);
    return out;
}

// The cache owns the result, so callers must not delete it. An unknown name gives nullptr silently
// and leaves the message to the caller, while a file that cannot be read or parsed is logged by
// cachedJson.
const Json* RoomLibrary::prefabJson(std::string_view name, Engine& engine) {
    if (!hasPrefab(name)) return nullptr;
    return cachedJson("prefabs", prefabs_.at(lower(name)), prefabCache_, engine);
}

void RoomLibrary::readLayerRules(Engine& engine) {
    if (layerRulesRead_) return;
    // Set before reading, so a missing or broken file is not tried again at the next room and its
    // error is logged once.
    layerRulesRead_ = true;
    const std::string label = "rooms/world.layers.json";
    auto text = readFile((fs::path(dir_) / "world.layers.json").string());
    if (!text) return;  // no rules: every layer meets every other
    std::string err;
    std::optional<Json> rules = parseJson(*text, err);
    if (!rules) {
        engine.log().error(label + ": " + err + "; every layer meets every other");
        return;
    }
    for (const std::string& problem : engine.layers().readRules(*rules, label)) engine.log().error(problem);
}

const Json* RoomLibrary::tilesetJson(std::string_view name, Engine& engine) {
    if (!validRoomName(name) || !tilesets_.count(lower(name))) return nullptr;
    return cachedJson("tilesets", tilesets_.at(lower(name)), tilesetCache_, engine);
}

// The key is the spelling on disk, so differently cased requests share one entry. Failures are
// cached too, as an empty optional: a broken file is logged once and not read again.
const Json* RoomLibrary::cachedJson(const char* folder, const std::string& stem, JsonCache& cache, Engine& engine) {
    auto it = cache.find(stem);
    if (it == cache.end()) {
        std::string label = std::string("rooms/") + folder + "/" + stem + ".json";
        std::optional<Json> parsed;
        std::string why;
        if (auto text = readFile((fs::path(dir_) / folder / (stem + ".json")).string(), &why)) {
            std::string err;
            parsed = parseJson(*text, err);
            if (!parsed) engine.log().error(label + ": " + err);
            else if (!parsed->is_object()) {
                engine.log().error(label + ": expected a JSON object");
                parsed.reset();
            }
        } else {
            engine.log().error(label + ": " + why);
        }
        it = cache.emplace(stem, std::move(parsed)).first;
    }
    // Points into the cache, whose entries must stay in place as it grows: buildObject goes on
    // reading one prefab after nested prefabs have been added.
    return it->second ? &*it->second : nullptr;
}

std::shared_ptr<GameObject> RoomLibrary::instantiatePrefab(const std::string& name, Engine& engine) {
    const Json* pj = prefabJson(name, engine);
    if (!pj) {
        engine.log().error("no prefab named \"" + name + "\"");
        return nullptr;
    }
    // A fresh budget for each call, so spawning is limited per prefab and not by what the room has
    // used.
    LoadBudget budget;
    Builder b(engine, *this, "rooms/prefabs/" + name + ".json", budget);
    std::shared_ptr<GameObject> obj = b.build(*pj);
    // Names resolve within the prefab and then in the scene. The object is returned without being
    // added to the scene; that is left to the caller.
    if (obj) b.resolve({obj});
    return obj;
}

std::optional<Json> RoomLibrary::read(const std::string& name, Engine& engine, std::string& label) {
    std::optional<std::string> stem = resolve(name);
    if (!stem) {
        engine.log().error("no room named \"" + name + "\"");
        return std::nullopt;
    }
    // Filled in once the name is known to exist, so after a failed lookup the caller's label is
    // unchanged.
    label = "rooms/" + *stem + ".json";
    std::string why;
    std::optional<std::string> text = readFile((fs::path(dir_) / (*stem + ".json")).string(), &why);
    if (!text) {
        engine.log().error(label + ": " + why);
        return std::nullopt;
    }
    std::string err;
    std::optional<Json> room = parseJson(*text, err);
    if (!room) engine.log().error(label + ": " + err);
    else if (!room->is_object()) {
        engine.log().error(label + ": a room must be a JSON object");
        room.reset();
    }
    return room;
}

bool RoomLibrary::loadFromText(const std::string& label, std::string_view text, Engine& engine) {
    std::string err;
    std::optional<Json> room = parseJson(text, err);
    if (!room) {
        engine.log().error(label + ": " + err);
        return false;
    }
    return build(label, *room, engine);
}

bool RoomLibrary::build(const std::string& label, const Json& room, Engine& engine) {
    // The queues and unfinished objects belong to buildChecked, so an exception while building
    // frees them before anything has entered the scene.
    try {
        return buildChecked(label, room, engine);
    } catch (const Json::exception& e) {  // a value of an unexpected type deep in the data
        engine.log().error(label + ": " + e.what());
        return false;
    }
}

bool RoomLibrary::buildChecked(const std::string& label, const Json& room, Engine& engine) {
    if (!room.is_object()) {
        engine.log().error(label + ": a room must be a JSON object");
        return false;
    }
    // Checked before the physics or the scene is touched, so a room of the wrong shape leaves both
    // as they were.
    if (room.contains("objects") && !room["objects"].is_array()) {
        engine.log().error(label + ": objects: expected a list");
        return false;
    }
    for (auto& [key, value] : room.items())
        if (key != "objects" && key != "tiles" && key != "gravity" && key != "comment")
            engine.log().error(label + ": unknown key \"" + key + "\" (ignored)");

    // The rules are read before any object asks for the index of its layer.
    readLayerRules(engine);
    // Set on each load, so a room without the key gets this default and not the gravity of the
    // room before. Reading into g keeps a half-read bad value out of it.
    Vec2 gravity{0, -900};
    if (room.contains("gravity")) {
        Vec2 g;
        if (std::string e = readVec(room["gravity"], &g.x, 2); !e.empty())
            engine.log().error(label + ": gravity: " + e);
        else
            gravity = g;
    }
    engine.physics().setGravity(gravity);

    LoadBudget budget;
    Builder builder(engine, *this, label, budget);
    std::vector<std::shared_ptr<GameObject>> roots;
    // A broken tile grid is logged and left out, and the objects still load.
    if (room.contains("tiles"))
        if (auto tiles = builder.buildTiles(room["tiles"])) roots.push_back(std::move(tiles));
    if (room.contains("objects")) {
        for (const Json& j : room["objects"]) {
            // One copy of each persistent object: a room's copy is not created again.
            if (j.is_object() && j.contains("persistent") && j["persistent"] == true && j.contains("name") &&
                j["name"].is_string() &&
                engine.scene().persistentObject(j["name"].get<std::string>()))
                continue;
            if (auto obj = builder.build(j)) roots.push_back(std::move(obj));
        }
    }
    // Stops before resolve, as the missing objects would otherwise set off a string of errors
    // about names not found.
    if (builder.budgetExceeded()) return false;
    builder.resolve(roots);
    // Checked again because resolve builds templates from the same budget and may be what exceeds
    // it.
    if (builder.budgetExceeded()) return false;
    for (auto& obj : roots) {
        // Asked for the roots alone, so the "persistent" key takes effect on a room's top-level
        // objects and not on their children.
        if (builder.isPersistent(obj.get())) engine.scene().makePersistent(obj.get());
        engine.scene().add(obj);
    }
    // True means the room is in the scene, though broken objects may have been left out and
    // logged.
    return true;
}

}  // namespace ew
