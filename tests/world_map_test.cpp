// The map of the whole game (rooms/world.map.json): it must pass the room checker,
// the progression solver must carry a new game to every item, every boss and
// both endings, every built room must agree with it, and broken copies of it
// must fail with messages that say what is wrong and where.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include <unistd.h>

#include "game/game.h"
#include "platform/core/room_library.h"
#include "platform/headless/harness.h"
#include "platform/render/audio_source.h"
#include "platform/render/pictures.h"
#include "state/HeroVariables.h"
#include "tests/story_seen.h"
#include "tests/world_checker.h"

using namespace ew;
using namespace ew::worldmap;

namespace {

std::string sourcePath(const std::string& rel) { return std::string(EMBERWHIP_SOURCE_DIR) + "/" + rel; }

Json mapJson() {
    std::ifstream in(sourcePath("rooms/world.map.json"));
    return Json::parse(in, nullptr, true, true);
}

WorldMap parsed(const Json& j) {
    std::vector<std::string> errors;
    auto map = parseWorld(j, "rooms/world.map.json", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return map ? *map : WorldMap{};
}

Json& roomIn(Json& j, const std::string& name) {
    for (Json& r : j["rooms"])
        if (r["name"] == name) return r;
    throw std::runtime_error("no room " + name + " in the map");
}

// True when one line holds every word.
bool says(const std::vector<std::string>& lines, const std::vector<std::string>& words) {
    for (const std::string& l : lines) {
        bool all = true;
        for (const std::string& w : words) all = all && l.find(w) != std::string::npos;
        if (all) return true;
    }
    return false;
}

}  // namespace

TEST(WorldMap, WholeGamePassesAndTheBuiltRoomsAgree) {
    std::vector<std::string> errors;
    auto map = loadWorld(sourcePath("rooms/world.map.json"), errors);
    ASSERT_TRUE(map) << (errors.empty() ? "" : errors.front());
    ASSERT_TRUE(errors.empty()) << errors.front();

    Harness h({"", "", 1}, ew::game::registerGameTypes);
    auto built = scanAllRooms(h.engine());
    ASSERT_TRUE(built.count("scene_0")) << "the build's data folder has no rooms";
    Report rep = checkAll(*map, built);
    std::cout << rep.text();
    EXPECT_TRUE(rep.ok()) << rep.text();
}

TEST(WorldMap, SolverCarriesANewGameToEveryItemBossAndEnding) {
    WorldMap map = parsed(mapJson());
    Progress p = solve(map);
    EXPECT_TRUE(p.problems.empty()) << p.problems.front();
    EXPECT_EQ(p.items.size(), 14u);
    EXPECT_EQ(p.bosses, (std::set<std::string>{"evilcat", "master", "monk", "skull", "spider"}));
    EXPECT_EQ(p.endings, (std::set<std::string>{"bad", "good"}));
    for (const Room& r : map.rooms)
        if (r.kind != "title" && r.kind != "credits") {
            EXPECT_TRUE(p.rooms.count(r.name)) << r.name << " is never entered";
        }
}

TEST(WorldMap, BrokenCopiesFailWithClearMessages) {
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        std::vector<std::string> words;  // one error line must hold all of them
    };
    const Case cases[] = {
        {"a gate to a missing room",
         [](Json& j) { roomIn(j, "scene_2")["exits"][1]["to"] = "scene_3x"; },
         {"scene_2", "exit to scene_3x", "no such room on the map"}},
        {"a numbering mismatch",
         [](Json& j) { roomIn(j, "scene_12")["num"] = 14; },
         {"scene_11", "exit to scene_12", "differ by 3"}},
        {"an item behind the lock it opens",
         [](Json& j) {
             roomIn(j, "scene_39")["chest"]["item"] = "green_key";
             roomIn(j, "scene_24")["chest"]["item"] = "map_passage";
             roomIn(j, "scene_28")["chest"]["item"] = "fire_gem";
         },
         {"cannot reach scene_39", "scene_29 → scene_39 needs green_key", "behind the very way it opens"}},
        {"a drop into a room with no way out",
         [](Json& j) {
             roomIn(j, "scene_18")["exits"][1]["oneway"] = true;
             roomIn(j, "scene_19")["exits"] = Json::array();
         },
         {"trap: in scene_19", "no way on to an ending"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json j = mapJson();
        c.edit(j);
        WorldMap map = parsed(j);
        Report rep;
        checkMap(map, rep);
        checkProgression(map, rep);
        EXPECT_FALSE(rep.ok());
        EXPECT_TRUE(says(rep.errors, c.words)) << rep.text();
    }
}

TEST(WorldMap, BuiltRoomThatDisagreesIsNamed) {
    WorldMap map = parsed(mapJson());
    BuiltRoom b;
    b.name = "scene_1";
    b.loaded = true;
    b.hasDetails = true;
    b.detailsName = "scene_1";
    b.detailsNum = 2;
    b.hasTiles = true;
    b.bounds = {0, 0, 1024, 416};
    b.hasManager = true;
    b.positive = Vec2{900, 64};
    b.negative = Vec2{100, 64};
    b.altposX = Vec2{900, 256};
    b.gates = {{"scene_0", {72, 88}, "gate_left"}, {"scene_2", {90, 88}, "gate_right"}, {"scene_5", {500, 88}, "gate_odd"}};
    b.chests = {{"ring", {300, 64}, "Chest"}};
    b.hero = Vec2{152, 64};                 // the hero plays here ...
    b.hasPool = false;                      // ... with no pool
    b.drawnOpen = {"gate_left"};            // and a gate to a room with no file shows its open arch
    Report rep;
    compareBuilt(map, {{"scene_1", b}}, rep);
    EXPECT_TRUE(says(rep.errors, {"rooms/scene_1.json", "currentLevelNum is 2", "numbers it 1"})) << rep.text();
    EXPECT_TRUE(says(rep.errors, {"gate_right to scene_2", "lower left", "right side"})) << rep.text();
    EXPECT_TRUE(says(rep.errors, {"gate_odd leads to scene_5", "does not give this room"})) << rep.text();
    EXPECT_TRUE(says(rep.errors, {"chest \"ring\"", "not on the map of this room"})) << rep.text();
    EXPECT_TRUE(says(rep.errors, {"rooms/scene_1.json", "no \"ObjectPool\""})) << rep.text();
    EXPECT_TRUE(says(rep.errors, {"gate_left to scene_0", "stays shut", "draws an open arch"})) << rep.text();
    EXPECT_FALSE(says(rep.errors, {"gate_right to scene_2", "draws an open arch"})) << rep.text();
    // Both gates lead to rooms this fixture has no file for: listed as shut, not as pending.
    EXPECT_TRUE(says(rep.shut, {"rooms/scene_1.json", "gate_left to scene_0"})) << rep.text();
    EXPECT_TRUE(says(rep.shut, {"rooms/scene_1.json", "gate_right to scene_2"})) << rep.text();
    EXPECT_FALSE(says(rep.pending, {"gate_right", "no file yet"})) << rep.text();
    EXPECT_TRUE(says(rep.pending, {"gate to scene_11", "not built yet"})) << rep.text();
    EXPECT_TRUE(says(rep.placeholders, {"scene_12"})) << rep.text();
}

// Every built room, opened with a tune already playing: a second later it plays
// the track the music table gives its name (a file of the build, and in an
// area of the map, that area's own music), fades a quiet room's music out, or
// leaves it alone.
TEST(WorldMap, EveryBuiltRoomPlaysTheMusicTheTableGivesIt) {
    WorldMap map = parsed(mapJson());
    const std::map<std::string, std::string> areaMusic = {{"catacombs", "music/catacombs.ogg"}, {"sewers", "music/sewers.ogg"},
                                                          {"passage", "music/passage.ogg"},     {"gitanes", "music/gitanes.ogg"},
                                                          {"temple", "music/temple.ogg"}};
    Harness h({"", "", 1}, ew::game::registerGameTypes);
    h.engine().log().quiet = true;
    ASSERT_TRUE(h.loadRoom("scene_boot"));
    h.step(1);
    game::HeroVariables* vars = game::heroVariables(h.engine().scene().find("HeroVariables"));
    ASSERT_NE(vars, nullptr);
    test::storySeen(h.engine());  // rooms that warp to their story scene play their own music then
    AudioSource* music = vars->backgroundMusic->get<AudioSource>();
    const ClipRef before{"music/before.ogg"};
    for (const std::string& name : h.engine().rooms().roomNames()) {
        if (map.testRooms.count(name)) continue;
        SCOPED_TRACE(name);
        ASSERT_TRUE(h.loadRoom(name));
        music->clip = before;
        music->volume = 0.3f;
        h.step(60);
        const game::MusicRow* row = game::musicRowFor(game::musicTable(), name);
        const bool hasDetails = h.engine().scene().find("LevelDetails") != nullptr;
        if (!hasDetails || (row && row->action == game::RoomMusic::FadeOut)) {
            EXPECT_EQ(music->clip, before);
            EXPECT_LT(music->volume, 1e-3);  // 0.3 faded out at 0.4 a second: silent
        } else if (!row) {
            EXPECT_EQ(music->clip, before);
            EXPECT_FLOAT_EQ(music->volume, 0.3f);
        } else {
            const ClipRef& track = vars->*row->track;
            EXPECT_EQ(music->clip, track);
            EXPECT_TRUE(std::filesystem::exists(h.engine().dataDir() + "/" + track.path)) << track.path << " is not in the build";
            EXPECT_NEAR(music->volume, row->action == game::RoomMusic::Track ? 0.7f : 0.3f, 1e-3);
            const Room* r = map.find(name);
            if (r && r->playable() && areaMusic.count(r->area)) {
                EXPECT_EQ(track.path, areaMusic.at(r->area)) << "the room lies in the " << r->area;
            }
        }
    }
}

// A continue whose saved room is missing falls back along the game's own list
// of statue rooms: it must be the map's.
TEST(WorldMap, TheGamesStatueRoomsAreTheMapsStatueRooms) {
    WorldMap map = parsed(mapJson());
    std::set<std::string> onMap, inGame;
    for (const Room& r : map.rooms)
        if (r.statue) onMap.insert(r.name);
    for (const std::string& r : game::statueRooms()) EXPECT_TRUE(inGame.insert(r).second) << r << " twice";
    EXPECT_EQ(inGame, onMap);
}

TEST(WorldMap, PictureIsDrawnFromTheData) {
    if (std::system("python3 -c pass > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    namespace fs = std::filesystem;
    fs::path out = fs::temp_directory_path() / ("emberwhip_map_" + std::to_string(::getpid()));
    fs::create_directories(out);
    std::string cmd = "python3 " + sourcePath("tools/map_picture.py") + " " + sourcePath("rooms/world.map.json") + " " +
                      (out / "art").string() + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    // The pause map screen names its pieces like any picture.
    PictureLibrary pictures(out.string());
    for (const char* piece : {"art/world_map.svg", "art/world_map.svg#scene_0", "art/world_map.svg#area_temple"})
        EXPECT_TRUE(pictures.find(piece)) << piece;
    std::ifstream atlasIn(out / "art" / "world_map.atlas.json");
    Json atlas = Json::parse(atlasIn);
    EXPECT_EQ(atlas["image"], "world_map.svg");
    WorldMap map = parsed(mapJson());
    for (const Room& r : map.rooms)
        if (r.kind == "room") {
            EXPECT_TRUE(atlas["regions"].contains(r.name)) << r.name << " is not drawn";
        }
    for (const char* area : {"catacombs", "sewers", "passage", "gitanes", "temple"})
        EXPECT_TRUE(atlas["regions"].contains("area_" + std::string(area))) << area;
    // A built room shows the open space of its own tile grid; a room with no file is a plain box.
    std::ifstream svgIn(out / "art" / "world_map.svg");
    std::stringstream svg;
    svg << svgIn.rdbuf();
    auto group = [&](const std::string& name) {
        const std::string text = svg.str();
        size_t at = text.find("<g id=\"" + name + "\">");
        return at == std::string::npos ? std::string() : text.substr(at, text.find("</g>", at) - at);
    };
    EXPECT_NE(group("scene_5").find("fill-opacity"), std::string::npos) << "scene_5 has no silhouette";
    EXPECT_EQ(group("scene_82").find("fill-opacity"), std::string::npos) << "an unbuilt room drew one";
    fs::remove_all(out);
}
