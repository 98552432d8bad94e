// The data checks: every picture, clip, font and animation that a room or a
// prefab names is in the build's data folder and loads, and every animation
// event calls an operation that one of the animated object's behaviours has.
// Rooms and prefabs are built by the real room loader and walked as scene
// objects; the names are read from the behaviours' own field tables, so a new
// behaviour with a picture field is checked without touching this file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include <unistd.h>

#include "game/game.h"
#include "platform/core/game_object.h"
#include "platform/core/room_library.h"
#include "platform/headless/harness.h"
#include "platform/render/animator.h"
#include "platform/render/pictures.h"

using namespace ew;

namespace {

namespace fs = std::filesystem;

bool isDataPath(const std::string& s) {
    for (const char* p : {"art/", "sound/", "music/", "fonts/"})
        if (s.rfind(p, 0) == 0) return true;
    return false;
}

// Collects every text that names data inside a field's value (lists included).
void dataPaths(const Json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        if (isDataPath(j.get<std::string>())) out.push_back(j.get<std::string>());
    } else if (j.is_array() || j.is_object()) {
        for (const Json& e : j) dataPaths(e, out);
    }
}

std::string firstBytes(const fs::path& p, size_t n) {
    std::ifstream in(p, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), std::streamsize(n));
    s.resize(size_t(in.gcount()));
    return s;
}

// Checks names against the data folder, each name once, and remembers what is wrong.
class DataChecker {
public:
    explicit DataChecker(std::string dataDir) : dataDir_(std::move(dataDir)), pictures_(dataDir_, &log_) { log_.quiet = true; }

    // `where`: the room or prefab file and the object, for the message.
    void checkObject(const GameObject& obj, const std::string& where) {
        for (const auto& b : obj.behaviours()) {
            for (const FieldInfo& f : b->type().fields) {
                std::vector<std::string> paths;
                dataPaths(f.write(*b), paths);
                for (const std::string& p : paths) {
                    std::string problem = checkPath(p);
                    if (!problem.empty())
                        found("\"" + p + "\": " + problem, where + ": " + obj.path() + ": " + b->type().name + "." + f.name);
                }
            }
            if (b->type().name == "Animator") checkEvents(obj, *b, where);
        }
        ++objects_;
    }

    // One line per problem, with the first place that names it and how many more do.
    std::vector<std::string> problems() const {
        std::vector<std::string> out;
        for (auto& [what, places] : problems_) {
            // A prefab is the better place to name: rooms only copy it.
            std::string first = *places.begin();
            for (const std::string& p : places)
                if (p.rfind("rooms/prefabs/", 0) == 0) first = p;
            out.push_back(first + ": " + what +
                          (places.size() > 1 ? " (and " + std::to_string(places.size() - 1) + " more places)" : ""));
        }
        return out;
    }
    size_t names() const { return checked_.size(); }
    size_t objects() const { return objects_; }

private:
    std::string checkPath(const std::string& p) {
        if (auto it = checked_.find(p); it != checked_.end()) return it->second;
        return checked_[p] = checkFresh(p);
    }

    std::string checkFresh(const std::string& p) {
        std::string file = p.substr(0, p.find('#'));
        fs::path full = fs::path(dataDir_) / file;
        std::error_code ec;
        if (!fs::is_regular_file(full, ec)) return "no such file in the data folder (" + full.string() + ")";
        if (fs::file_size(full, ec) == 0) return "the file is empty";
        if (p.size() > 10 && p.compare(p.size() - 10, 10, ".anim.json") == 0) {
            std::string error;
            auto set = loadAnimSet(dataDir_, p, error);
            if (!set) return "the animation does not load: " + error;
            // Every frame of every clip must be a frame of its sheet.
            for (auto& [name, clip] : set->clips) {
                const std::string& sheet = clip.sheet.empty() ? set->sheet : clip.sheet;
                if (sheet.empty()) continue;  // a clip that only fades
                for (int frame : clip.frames) {
                    std::string pic = sheet + "#" + std::to_string(frame);
                    if (!pictures_.find(pic)) return "clip " + name + ": frame " + std::to_string(frame) + " (" + pic + ") does not load";
                }
            }
            for (auto& [value, clip] : set->states)
                if (!set->clip(clip)) return "state " + std::to_string(value) + " names a clip \"" + clip + "\" the set does not have";
            return {};
        }
        if (file.rfind("sound/", 0) == 0 || file.rfind("music/", 0) == 0) {
            std::string magic = firstBytes(full, 4);
            if (magic != "RIFF" && magic != "OggS") return "not a WAV or OGG file";
            return {};
        }
        if (file.rfind("fonts/", 0) == 0) return {};
        if (!pictures_.find(p)) {
            std::string why = log_.lines().empty() ? "the picture does not resolve" : log_.lines().back();
            log_.clear();
            return why;
        }
        if (const Picture* pic = pictures_.find(p)) {
            std::error_code ec2;
            fs::path image = fs::path(dataDir_) / pic->image;
            if (!fs::is_regular_file(image, ec2) || fs::file_size(image, ec2) == 0) return "its image " + pic->image + " is missing or empty";
        }
        return {};
    }

    void checkEvents(const GameObject& obj, const Behaviour& animator, const std::string& where) {
        const FieldInfo* f = animator.type().field("animation");
        if (!f) return;
        Json j = f->write(animator);
        if (!j.is_string() || j.get<std::string>().empty()) return;
        std::string error;
        auto set = loadAnimSet(dataDir_, j.get<std::string>(), error);
        if (!set) return;  // reported with the path
        for (auto& [name, clip] : set->clips)
            for (const AnimClip::Event& e : clip.events) {
                bool known = false;
                std::string have;
                // An event with a target calls an object near the animated one.
                const GameObject* target = &obj;
                if (!e.target.empty()) {
                    target = nullptr;
                    for (const GameObject* o = &obj; o && !target; o = o->parent()) target = o->findPath(e.target);
                }
                if (!target) {
                    found(j.get<std::string>() + ": clip " + name + " frame " + std::to_string(e.frame) + " calls " +
                              e.call + " on \"" + e.target + "\", which is not near the animated object",
                          where + ": " + obj.path());
                    continue;
                }
                for (const auto& b : target->behaviours()) {
                    if (b->type().op(e.call)) known = true;
                    have += (have.empty() ? "" : ", ") + b->type().name;
                }
                if (!known)
                    found(j.get<std::string>() + ": clip " + name + " frame " + std::to_string(e.frame) + " calls " + e.call +
                                    ", which none of the object's behaviours (" + have + ") has",
                                where + ": " + obj.path());
            }
    }

    void found(const std::string& what, const std::string& place) { problems_[what].insert(place); }

    std::string dataDir_;
    Log log_;
    PictureLibrary pictures_;
    std::map<std::string, std::string> checked_;
    std::map<std::string, std::set<std::string>> problems_;
    size_t objects_ = 0;
};

void walk(GameObject& root, const std::function<void(GameObject&)>& f) { root.visit(f); }

}  // namespace

TEST(AssetsCheck, EveryNamedPictureClipAndAnimationLoadsAndEveryEventHasItsOperation) {
    Harness h({"", "", 1}, ew::game::registerGameTypes);
    Engine& engine = h.engine();
    engine.log().quiet = true;
    DataChecker check(engine.dataDir());

    std::vector<std::string> rooms = engine.rooms().roomNames();
    ASSERT_FALSE(rooms.empty()) << "no rooms in " << engine.dataDir();
    size_t loaded = 0;
    for (const std::string& name : rooms) {
        if (!engine.loadRoomNow(name)) continue;  // refused rooms are the room tests' business
        ++loaded;
        for (const auto& root : engine.scene().roots())
            walk(*root, [&](GameObject& o) { check.checkObject(o, "rooms/" + name + ".json"); });
    }
    for (const std::string& name : engine.rooms().prefabNames()) {
        auto tree = engine.rooms().instantiatePrefab(name, engine);
        if (!tree) continue;
        walk(*tree, [&](GameObject& o) { check.checkObject(o, "rooms/prefabs/" + name + ".json"); });
    }
    EXPECT_GT(loaded, 5u);
    EXPECT_GT(check.names(), 10u) << "hardly any data names were found: is the walk reading the fields?";
    std::string all;
    for (const std::string& p : check.problems()) all += "  " + p + "\n";
    EXPECT_TRUE(all.empty()) << check.problems().size() << " problems:\n" << all;
}

TEST(AssetsCheck, BrokenNamesAreReportedWithTheirPlace) {
    // A room written for the test, in a data folder of its own that borrows the real art.
    fs::path dir = fs::temp_directory_path() / ("emberwhip_assets_" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "rooms");
    Harness real({"", "", 1}, ew::game::registerGameTypes);
    fs::create_directory_symlink(fs::path(real.engine().dataDir()) / "art", dir / "art", ec);
    ASSERT_FALSE(ec) << ec.message();
    {
        std::ofstream room(dir / "rooms" / "broken.json");
        room << R"({ "objects": [
          { "name": "a", "behaviours": [ { "type": "SpriteRenderer", "picture": "art/catacombs.svg#no_such_region" } ] },
          { "name": "b", "behaviours": [ { "type": "SpriteRenderer", "picture": "art/nothing_here.svg" } ] },
          { "name": "c", "behaviours": [ { "type": "AudioSource", "clip": "sound/missing.wav" } ] },
          { "name": "d", "behaviours": [ { "type": "SpriteRenderer" }, { "type": "Animator", "animation": "art/hero.anim.json" } ] }
        ] })";
    }
    Harness h({dir.string(), "", 1}, ew::game::registerGameTypes);
    h.engine().log().quiet = true;
    ASSERT_TRUE(h.loadRoom("broken"));
    DataChecker check(h.engine().dataDir());
    for (const auto& root : h.engine().scene().roots())
        walk(*root, [&](GameObject& o) { check.checkObject(o, "rooms/broken.json"); });
    auto has = [&](std::initializer_list<const char*> words) {
        for (const std::string& p : check.problems()) {
            bool all = true;
            for (const char* w : words) all = all && p.find(w) != std::string::npos;
            if (all) return true;
        }
        return false;
    };
    std::string all;
    for (const std::string& p : check.problems()) all += "  " + p + "\n";
    EXPECT_TRUE(has({"rooms/broken.json: a:", "no_such_region"})) << all;
    EXPECT_TRUE(has({"rooms/broken.json: b:", "no such file"})) << all;
    EXPECT_TRUE(has({"rooms/broken.json: c:", "sound/missing.wav", "no such file"})) << all;
    // The hero's clips call the whip's and the spell's operations, which a bare sprite does not have.
    EXPECT_TRUE(has({"rooms/broken.json: d:", "art/hero.anim.json", "none of the object's behaviours"})) << all;
    fs::remove_all(dir, ec);
}
