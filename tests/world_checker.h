#pragma once
// The room checker: reads the map of the whole game (rooms/world.map.json), checks
// it against the rules the behaviours live by (numbering and entry points,
// names of chests, locks, bonfires, walls, boss triggers and warps, story
// chains, save statues), proves with a progression solver that a new game can
// reach every item, every boss and both endings without being trapped, and
// compares every built room (rooms/scene_*.json, loaded through the real room
// loader) with its entry on the map.
//
// Findings come in five kinds: errors (the map or a built room is wrong),
// pending (a built room does not yet have something the map gives it),
// shut gates (gates of built rooms to rooms with no file yet: they stay shut
// in play until the room is built), placeholders (rooms on the map with no
// file yet) and notes.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace ew {
class Engine;
}

namespace ew::worldmap {

using Json = nlohmann::json;

struct Exit {
    std::string to;
    std::string kind = "gate";  // "gate" or "elevator"
    std::string side;           // gates: "left", "right", "top", "bottom"
    std::vector<std::string> needs;
    bool oneway = false;
};

struct Chest {
    std::string item;
    std::vector<std::string> needs;
};

struct Bonfire {
    std::string name;  // "door_trig_1" .. "door_trig_5", or any other text for an unnumbered one
    std::string warp;  // the gate-opening room it loads
    std::vector<std::string> needs;
};

struct Boss {
    std::string name;     // "monk", "spider", "evilcat", "master", "skull"
    std::string trigger;  // the arena trigger's scene_name
    std::string next;     // the room its death chain loads
    std::vector<std::string> needs;
};

struct Room {
    std::string name;
    int num = 0;
    std::string area;
    std::string kind = "room";  // room, variant, arena, story, gate_scene, title, credits
    std::string title;
    std::vector<Exit> exits;
    bool manualLeft = false;
    std::string sharedNegative;  // why one entry point serves the arrivals from the left and from below
    std::optional<Chest> chest;
    std::vector<std::string> locks, walls, enemies, traps, leadsTo;
    std::optional<Bonfire> bonfire;
    bool statue = false;
    std::string story;      // dialog flag of the room ("cutscene_3", "cutscene_boss_monk", ...)
    std::string script;     // scripted story scene ("cutscene_intro", "castle", ...)
    std::string warp;       // room loaded on arrival while its flag is unset
    std::string variantOf;  // variants: the room whose warp loads it
    std::string returnsTo;  // gate scenes: the room they go back to
    std::string shows;      // gate scenes: the wall they show opening
    std::string next;       // story rooms: the room that follows
    std::map<std::string, std::string> choices;  // the ending choice: "good"/"bad" -> room
    std::optional<Boss> boss;
    std::string secret;

    bool playable() const { return kind == "room" || kind == "variant"; }
};

struct Area {
    std::string color, label, map;
};

struct WorldMap {
    std::string label;  // file name, for messages
    std::vector<Room> rooms;
    std::map<std::string, Area> areas;
    std::string start = "scene_intro_cutscene";
    int startRoomId = 0;
    std::string credits = "scene_credits_1";
    std::map<std::string, std::string> endings;  // "good"/"bad" -> last story room before the credits
    std::set<std::string> testRooms;

    const Room* find(const std::string& name) const;
    Room* find(const std::string& name);
};

// Reads the map. Problems name the file and the place ("rooms/world.map.json:
// rooms[12] (scene_12): exits[1].to: expected text"); nothing when it is unusable.
std::optional<WorldMap> parseWorld(const Json& j, const std::string& label, std::vector<std::string>& errors);
std::optional<WorldMap> loadWorld(const std::string& path, std::vector<std::string>& errors);

// What a built room holds, as the checker needs it.
struct BuiltRoom {
    struct Place {
        std::string value;  // destination, name or colour
        Vec2 pos;
        std::string object;  // path of the object, for messages
    };
    std::string name;
    bool loaded = false;
    std::vector<std::string> loadErrors;
    bool hasDetails = false;
    std::string detailsName;
    int detailsNum = 0;
    bool hasTiles = false;
    Rect bounds;  // the tile grid in world units
    std::vector<Place> gates, elevators, chests, locks, walls, bonfires, statues;
    std::vector<std::string> warps, triggers, bossNext, scriptNext, gateReturns;
    std::map<std::string, std::string> bonfireWarps;  // bonfire name -> warplvlname
    bool hasManager = false, manualLeft = false;
    bool hasPool = false;  // an object "ObjectPool" carrying the pool
    // Gates (object paths) that would still draw an open arch while shut: a
    // visible picture and no shut picture to show instead.
    std::set<std::string> drawnOpen;
    std::optional<Vec2> positive, negative, altposX, hero;
    std::multiset<std::string> kinds;  // enemy and trap kinds found
    int whipBlocks = 0, gemBlocks = 0;
};

// Loads a room through the engine's room loader and reads what it holds.
BuiltRoom scanRoom(Engine& engine, const std::string& name);
// Every room file of the engine's data folder except the map itself, scanned.
std::map<std::string, BuiltRoom> scanAllRooms(Engine& engine);

struct Report {
    std::vector<std::string> errors, pending, shut, placeholders, notes;
    bool ok() const { return errors.empty(); }
    // Everything, grouped, one finding a line.
    std::string text() const;
};

// Rules of the map alone: names, numbering, sides, entry points, contents, story, saves.
void checkMap(const WorldMap& map, Report& report);

// The progression solver's verdict.
struct Progress {
    std::set<std::string> rooms;    // rooms entered
    std::set<std::string> items;    // chest items collected
    std::set<std::string> bosses;   // bosses beaten
    std::set<std::string> endings;  // "good", "bad"
    size_t states = 0;
    std::vector<std::string> problems;  // what cannot be reached and why, traps, one-way dead ends
};
// Walks the map from a new game with the abilities found so far.
Progress solve(const WorldMap& map);
// Runs the solver and adds its problems to the report as errors.
void checkProgression(const WorldMap& map, Report& report);

// Compares the built rooms with the map.
void compareBuilt(const WorldMap& map, const std::map<std::string, BuiltRoom>& built, Report& report);

// All of it.
Report checkAll(const WorldMap& map, const std::map<std::string, BuiltRoom>& built);

}  // namespace ew::worldmap
