/*
 * Reads a JSON map of a game world, checks it against tables of names the game's behaviours rely
 * on, then compares it with the rooms built in the engine. loadWorld and parseWorld turn text into
 * a WorldMap and collect reading errors. checkAll runs three passes that append to one Report:
 * checkMap tests names, numbers and placement, checkProgression lets a solver play the map from
 * the start room, and compareBuilt sets the map beside what scanRoom found. The scan has to come
 * first, because its result is an input of checkAll. Need words and entry points come from shared
 * helpers, so the passes agree on them.
 */
#include "tests/world_checker.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "tests/story_seen.h"
#include "platform/core/room_library.h"
#include "platform/core/tile_grid.h"

namespace ew::worldmap {

// ---------------------------------------------------------------------------
// What the behaviours know. These names are fixed by the game's code and by
// the story; the map must use them letter for letter.
// ---------------------------------------------------------------------------
namespace {

// Flags the solver tracks. The first twelve are also the words an exit may need.
enum Flag : int {
    // The order matters: each value is an index into kFlagNames and also a bit number in the
    // solver's Flags. The need words must stay in front, since kNeedWords is kDoor5 + 1, which is
    // 12, and needFlag looks no further. There are 19 flags, and the 32-bit Flags can hold at most
    // 32.
    kWhip, kRing, kFireGem, kCat, kGreenKey, kBlueKey, kGoldKey,
    kDoor1, kDoor2, kDoor3, kDoor4, kDoor5,
    kMonk, kSpider, kEvilcat, kMaster, kSkull,
    kPuppetMonk, kPuppetEvilcat,
    kFlagCount
};
// Runs parallel to Flag, so a name added here without its enum value would shift the ones behind
// it. The first twelve are matched letter for letter against the "needs" lists of the map; the
// rest serve as readable text in the solver's messages.
const char* const kFlagNames[kFlagCount] = {
    "whip", "ring", "fire_gem", "cat", "green_key", "blue_key", "gold_key",
    "door_trig_1", "door_trig_2", "door_trig_3", "door_trig_4", "door_trig_5",
    "monk beaten", "spider beaten", "devil-cat beaten", "master beaten", "skull beaten",
    "puppet monk scene seen", "puppet devil-cat scene seen"};
constexpr int kNeedWords = kDoor5 + 1;

// Gives the Flag index of a word a way may need, or -1. The search stops at kNeedWords: "ring"
// gives 1 and "door_trig_5" gives 11, but "monk beaten" gives -1 although it is in the table, so a
// way cannot ask for a beaten boss directly.
int needFlag(const std::string& word) {
    for (int i = 0; i < kNeedWords; ++i)
        if (word == kFlagNames[i]) return i;
    return -1;
}

// The fourteen chest names, in the order the chests list them, and what each grants.
struct ChestName {
    const char* name;
    int flag;  // -1: nothing that opens a way (maps, potions)
};
// The chest's item and the need word can differ: the "morph_ball" chest grants kCat, so a way asks
// for "cat". checkMap wants each name here placed exactly once. A chest with flag -1 still counts
// among the items found, but it creates no new situation in the solver.
const ChestName kChests[] = {
    {"whip", kWhip}, {"map_catacombs", -1}, {"potion_lvl_one", -1}, {"ring", kRing},
    {"map_passage", -1}, {"green_key", kGreenKey}, {"fire_gem", kFireGem}, {"potion_lvl_two", -1},
    {"blue_key", kBlueKey}, {"map_gitanes", -1}, {"morph_ball", kCat}, {"map_temple", -1},
    {"potion_lvl_three", -1}, {"gold_key", kGoldKey}};
// The result points into the static table, so it stays valid for the whole run. Null means the
// chests do not know the name, and callers test for it.
const ChestName* chestName(const std::string& item) {
    for (const ChestName& c : kChests)
        if (item == c.name) return &c;
    return nullptr;
}
// The map chest of each area that has one.
const std::map<std::string, std::string> kMapChests = {
    {"map_catacombs", "catacombs"}, {"map_passage", "passage"}, {"map_gitanes", "gitanes"}, {"map_temple", "temple"}};

// Lock colours and the key each needs.
const std::map<std::string, std::string> kLocks = {
    {"key_green", "green_key"}, {"key_blue", "blue_key"}, {"key_red", "gold_key"}};
// Looks the table up backwards, from key to lock: "gold_key" gives "key_red". For a word that is
// no key, such as "ring", the result is empty, and checkMap uses that to tell keys from other
// needs.
std::string lockFor(const std::string& key) {
    for (auto& [lock, k] : kLocks)
        if (k == key) return lock;
    return {};
}

// The prefix has ten characters, so a full name has eleven and s[10] is its digit. The size test
// comes first and keeps that index in range. "door_trig_3" passes; "door_trig_6", "door_trig_12"
// and "door_trig" do not.
bool isDoorTrig(const std::string& s) {
    return s.size() == 11 && s.rfind("door_trig_", 0) == 0 && s[10] >= '1' && s[10] <= '5';
}

// Warps: a room swapped for its boss-fight or cutscene copy until a flag is set.
struct WarpRule {
    const char* target;
    const char* room;
    int flag;
};
// Searched by target, because a room's "warp" field holds the target's name. In the solver the two
// cutscene flags are set by the scripts of those story rooms and the three boss flags by beating
// the boss in its arena. checkMap reads the rows both ways: a warp must belong to its room, and a
// room listed here must have its warp.
const WarpRule kWarps[] = {
    {"scene_9_cutscene", "scene_9", kPuppetMonk},
    {"scene_17_bossfight", "scene_17", kMonk},
    {"scene_37_bossfight", "scene_37", kSpider},
    {"scene_57_cutscene", "scene_57", kPuppetEvilcat},
    {"scene_65_bossfight", "scene_65", kEvilcat}};
const WarpRule* warpRule(const std::string& target) {
    for (const WarpRule& w : kWarps)
        if (target == w.target) return &w;
    return nullptr;
}

// Ties a boss to the scene name its arena trigger must carry, the room it fights in and the flag
// won by beating it. checkMap holds the map's Boss entries to these values, while the solver's
// moves take the flag from here but the next room from the map.
struct BossRule {
    const char* name;
    const char* trigger;
    const char* arena;
    int flag;
    const char* next;  // fixed by the story, or nullptr
};
// The first three bosses may lead wherever the map says. The last two are chained: the master's
// death must load the skull's arena, and the skull's death must load the first room of the finale.
const BossRule kBosses[] = {
    {"monk", "boss_monk", "scene_boss_monk", kMonk, nullptr},
    {"spider", "boss_spider", "scene_boss_spider", kSpider, nullptr},
    {"evilcat", "boss_evilcat", "scene_boss_evilcat", kEvilcat, nullptr},
    {"master", "boss_master", "scene_90_bossfight_first_phase", kMaster, "scene_90_bossfight_second_phase"},
    {"skull", "boss_skull", "scene_90_bossfight_second_phase", kSkull, "scene_gem_cutscene"}};
const BossRule* bossRule(const std::string& name) {
    for (const BossRule& b : kBosses)
        if (name == b.name) return &b;
    return nullptr;
}
// Kept apart from bossRule so that checkMap can still judge a trigger when the boss's own name is
// unknown and there is no rule to compare with.
bool isBossTrigger(const std::string& s) {
    for (const BossRule& b : kBosses)
        if (s == b.trigger) return true;
    return false;
}

// Rooms whose dialog opens once, and the flag that remembers it.
const std::map<std::string, std::string> kDialogs = {
    {"scene_0", "cutscene_0"}, {"scene_1", "cutscene_1"}, {"scene_8", "cutscene_2"}, {"scene_21", "cutscene_3"},
    {"scene_29", "cutscene_4"}, {"scene_66", "cutscene_5"}, {"scene_74", "cutscene_6"}, {"scene_81", "cutscene_6"},
    {"scene_boss_monk", "cutscene_boss_monk"}, {"scene_boss_spider", "cutscene_boss_spider"},
    {"scene_boss_evilcat", "cutscene_boss_evilcat"}, {"scene_90_bossfight_first_phase", "cutscene_7"},
    {"scene_90_bossfight_second_phase", "cutscene_8"}, {"scene_gem_cutscene", "cutscene_9"},
    {"scene_master_reveal_cutscene", "cutscene_10"}, {"scene_master_conversation_cutscene", "cutscene_11"},
    {"scene_master_maria_good_cutscene", "cutscene_12"}, {"scene_master_maria_bad_cutscene", "cutscene_12"},
    {"scene_maria_becoming_bad_cutscene", "cutscene_13"}};

// Scripted story rooms and what their script is called.
const std::map<std::string, std::string> kScripts = {
    {"scene_intro_cutscene", "cutscene_intro"}, {"scene_intro_second_cutscene", "cutscene_intro_sec"},
    {"scene_9_cutscene", "cutscene_puppet_monk"}, {"scene_57_cutscene", "cutscene_puppet_evilcat"},
    {"scene_maria_killing_cutscene", "maria_killing"}, {"scene_castle_cutscene", "castle"},
    {"scene_master_conversation_bad_cutscene", "master_conversation_bad"}, {"scene_castle_bad_cutscene", "castle_bad"}};

// The finale runs through these rooms in this order.
const std::map<std::string, std::string> kStoryNext = {
    {"scene_gem_cutscene", "scene_master_reveal_cutscene"},
    {"scene_master_reveal_cutscene", "scene_master_conversation_cutscene"},
    {"scene_master_maria_good_cutscene", "scene_maria_killing_cutscene"},
    {"scene_maria_killing_cutscene", "scene_castle_cutscene"},
    {"scene_castle_cutscene", "scene_credits_1"},
    {"scene_master_maria_bad_cutscene", "scene_maria_becoming_bad_cutscene"},
    {"scene_maria_becoming_bad_cutscene", "scene_master_conversation_bad_cutscene"},
    {"scene_master_conversation_bad_cutscene", "scene_castle_bad_cutscene"},
    {"scene_castle_bad_cutscene", "scene_credits_1"}};
// checkMap compares this with the choices of scene_master_conversation_cutscene as a whole map, so
// a missing, extra or redirected choice makes them unequal.
const std::map<std::string, std::string> kChoices = {
    {"good", "scene_master_maria_good_cutscene"}, {"bad", "scene_master_maria_bad_cutscene"}};

// Rooms the behaviours load by name: the map must hold every one of them.
const char* const kRequiredRooms[] = {
    "scene_enter", "scene_enter_double", "scene_intro_cutscene", "scene_intro_second_cutscene", "scene_00",
    "scene_tutorial", "scene_credits_1", "Scene_enter_restart", "scene_0", "scene_9", "scene_17", "scene_37",
    "scene_57", "scene_65", "scene_9_cutscene", "scene_57_cutscene", "scene_17_bossfight", "scene_37_bossfight",
    "scene_65_bossfight", "scene_boss_monk", "scene_boss_spider", "scene_boss_evilcat",
    "scene_90_bossfight_first_phase", "scene_90_bossfight_second_phase", "scene_gem_cutscene",
    "scene_master_reveal_cutscene", "scene_master_conversation_cutscene", "scene_master_maria_good_cutscene",
    "scene_maria_killing_cutscene", "scene_castle_cutscene", "scene_master_maria_bad_cutscene",
    "scene_maria_becoming_bad_cutscene", "scene_master_conversation_bad_cutscene", "scene_castle_bad_cutscene"};

// The music each room number plays decides its area; quiet rooms and rooms
// that keep the music may lie in any area.
const std::map<std::string, std::vector<int>> kMusicAreas = {
    {"catacombs", {0, 1, 3, 5, 7, 8, 10, 19, 21, 22, 50, 51, 53, 54}},
    {"sewers", {12, 13, 15, 32, 34, 36}},
    {"passage", {24, 26, 28, 43, 45}},
    {"gitanes", {47, 48, 49, 55, 57, 61}},
    {"temple", {69, 72, 74, 76, 82, 84}}};
// An empty result means the number ties the room to no area. musicArea(24) gives "passage", while
// musicArea(2) gives nothing, and a room numbered 2 may lie anywhere. No number stands in two
// lists, so the search order does not matter.
std::string musicArea(int num) {
    for (auto& [area, nums] : kMusicAreas)
        if (std::find(nums.begin(), nums.end(), num) != nums.end()) return area;
    return {};
}

// Story rooms that tell of something still missing: it must lie close by.
struct NearRule {
    const char* room;
    const char* what;  // a chest item, or a bonfire name
};
const NearRule kNear[] = {{"scene_8", "door_trig_1"}, {"scene_21", "ring"}, {"scene_29", "fire_gem"},
                          {"scene_74", "morph_ball"}, {"scene_81", "morph_ball"}};
// Counted in exits through RoomGraph, with the story room itself at distance 0, so a chest in that
// very room meets the rule as well.
constexpr int kNearRooms = 3;

// These are chest item names, compared with a chest's "item", not need words; that is why the list
// says "morph_ball" and not "cat".
const char* const kAbilities[] = {"whip", "ring", "fire_gem", "morph_ball"};
constexpr int kStatueAfterAbility = 2;  // rooms from an ability's chest to a statue
constexpr int kStatueAnywhere = 5;      // rooms from anywhere to a statue

// Enemy and trap kinds, by the behaviour that makes them.
const std::map<std::string, std::string> kKinds = {
    {"walker", "enemyGroundMovement"}, {"bat", "flyingEnemyBehavior"}, {"drifter", "EnemyFlightMovement"},
    {"eyeball", "EnemyEyeballBehavior"}, {"gunner", "shootingEnemyBehavior"}, {"archer", "enemyArcherBehavior"},
    {"mandragora", "MandragoraBehavior"}, {"laser", "laserBeamBehavior"}, {"knife", "knifeObstacleBehavior"},
    {"pendulum", "pendulumBehavior"}, {"spike", "HiddenSpikeBehavior"}, {"flamethrower", "FlamethroverBehavior"},
    {"gutter", "GutterBehavior"}, {"ember", "DeadlySpawnBehavior"}};
// Each word here must also be a key of kKinds. checkMap takes a word as an enemy when it is in
// kKinds but not here, so a new trap left out of this set would be accepted among the enemies and
// refused among the traps.
const std::set<std::string> kTrapKinds = {"laser", "knife", "pendulum", "spike", "flamethrower", "gutter", "ember"};

const std::set<std::string> kRoomKinds = {"room", "variant", "arena", "story", "gate_scene", "title", "credits"};

// The cast matters: std::tolower is undefined for negative values, and a plain char above 127 can
// be negative.
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The separator goes in only once s holds something, so {"a", "b"} gives "a, b", a single entry
// gets no separator, and an empty list gives an empty text.
std::string joined(const std::vector<std::string>& v, const char* sep = ", ") {
    std::string s;
    for (const std::string& x : v) s += (s.empty() ? "" : sep) + x;
    return s;
}

// ---------------------------------------------------------------------------
// Reading the map
// ---------------------------------------------------------------------------
class Reader {
public:
    // Keeps a reference to the caller's list, which must therefore outlive the reader. The methods
    // report a mistake and return instead of stopping the read, so one run can show many mistakes
    // at once.
    Reader(std::vector<std::string>& errors, std::string label) : errors_(errors), label_(std::move(label)) {}

    // Joins label, place and message, as in "world.json: rooms[3] (scene_2).num: expected a whole
    // number", so a line can be traced to its spot in the map without further context.
    void error(const std::string& at, const std::string& what) { errors_.push_back(label_ + ": " + at + ": " + what); }

    // Returns true only when a text was stored; otherwise out keeps what it had, and a struct's
    // default survives. An absent key is an error just when it is required, a key of the wrong
    // type in either case. The contains test must come first, because a const Json may not be
    // indexed with a missing key.
    bool text(const Json& o, const char* key, std::string& out, const std::string& at, bool required = false) {
        if (!o.contains(key)) {
            if (required) error(at, std::string("\"") + key + "\" is missing");
            return false;
        }
        if (!o[key].is_string()) {
            error(at + "." + key, "expected text");
            return false;
        }
        out = o[key].get<std::string>();
        return true;
    }
    // Treats absent and wrong values as text does, but tells the caller nothing about success.
    // Both 3.0 and "3" are refused, since neither is stored as an integer in the JSON.
    void number(const Json& o, const char* key, int& out, const std::string& at, bool required = false) {
        if (!o.contains(key)) {
            if (required) error(at, std::string("\"") + key + "\" is missing");
            return;
        }
        if (!o[key].is_number_integer()) return error(at + "." + key, "expected a whole number");
        out = o[key].get<int>();
    }
    void flag(const Json& o, const char* key, bool& out, const std::string& at) {
        if (!o.contains(key)) return;
        if (!o[key].is_boolean()) return error(at + "." + key, "expected true or false");
        out = o[key].get<bool>();
    }
    // Appends to out and drops wrong entries one by one. With "needs": ["ring", 5, "cat"] the
    // result is ring and cat, and the error names needs[1].
    void texts(const Json& o, const char* key, std::vector<std::string>& out, const std::string& at) {
        if (!o.contains(key)) return;
        if (!o[key].is_array()) return error(at + "." + key, "expected a list of texts");
        for (size_t i = 0; i < o[key].size(); ++i) {
            if (!o[key][i].is_string()) error(at + "." + key + "[" + std::to_string(i) + "]", "expected text");
            else out.push_back(o[key][i].get<std::string>());
        }
    }
    // Catches misspelt keys, which the reading methods would take for absent ones. Without it,
    // "need" written for "needs" would silently leave a way open to the hero from the start.
    void known(const Json& o, const std::set<std::string>& keys, const std::string& at) {
        for (auto& [k, v] : o.items())
            if (!keys.count(k)) error(at, "unknown key \"" + k + "\"");
    }

private:
    std::vector<std::string>& errors_;
    std::string label_;
};

// Has to name each key that parseWorld reads from a room; one that is read but not listed would be
// reported as unknown even though it works. "comment" is listed so that the map may carry remarks,
// which are not read.
const std::set<std::string> kRoomKeys = {
    "name", "num", "area", "kind", "title", "exits", "manualLeft", "sharedNegative", "chest", "locks", "walls",
    "enemies", "traps", "leadsTo", "bonfire", "statue", "story", "script", "warp", "variantOf", "returnsTo",
    "shows", "next", "choices", "boss", "secret", "comment"};
const std::set<std::string> kExitKeys = {"to", "kind", "side", "needs", "oneway", "comment"};

}  // namespace

// Matches the exact case and takes the first room of that name, or returns null. The pointer leads
// into the rooms vector, so it must not be kept while rooms are added or removed.
const Room* WorldMap::find(const std::string& name) const {
    for (const Room& r : rooms)
        if (r.name == name) return &r;
    return nullptr;
}
Room* WorldMap::find(const std::string& name) {
    for (Room& r : rooms)
        if (r.name == name) return &r;
    return nullptr;
}

// Returns nullopt only when the map is no object or has no "rooms" list. Smaller mistakes go into
// errors while reading continues, so a returned map can still be faulty, and the caller has to
// look at errors as well as at the result.
std::optional<WorldMap> parseWorld(const Json& j, const std::string& label, std::vector<std::string>& errors) {
    Reader rd(errors, label);
    if (!j.is_object()) {
        errors.push_back(label + ": the map must be a JSON object");
        return std::nullopt;
    }
    rd.known(j, {"comment", "start", "credits", "endings", "testRooms", "areas", "rooms"}, "top level");
    WorldMap map;
    map.label = label;
    if (j.contains("start") && j["start"].is_object()) {
        rd.text(j["start"], "room", map.start, "start");
        rd.number(j["start"], "roomId", map.startRoomId, "start");
    }
    rd.text(j, "credits", map.credits, "top level");
    if (j.contains("endings") && j["endings"].is_object()) {
        for (auto& [k, v] : j["endings"].items()) {
            if (v.is_string()) map.endings[k] = v.get<std::string>();
            else rd.error("endings." + k, "expected text");
        }
    }
    std::vector<std::string> tests;
    rd.texts(j, "testRooms", tests, "top level");
    // compareBuilt passes over these names before it looks them up, so such rooms may be built
    // without being on the map.
    map.testRooms.insert(tests.begin(), tests.end());
    if (j.contains("areas") && j["areas"].is_object()) {
        for (auto& [name, a] : j["areas"].items()) {
            if (!a.is_object()) {
                rd.error("areas." + name, "expected an object");
                continue;
            }
            Area area;
            rd.text(a, "color", area.color, "areas." + name);
            rd.text(a, "label", area.label, "areas." + name);
            rd.text(a, "map", area.map, "areas." + name);
            // Stored even if one of its texts was wrong, so that the rooms naming this area are
            // not reported for an unknown area on top of the real mistake.
            map.areas[name] = area;
        }
    } else {
        // Reading goes on, but with no areas to find, checkMap will then report the area of each
        // room as unknown.
        rd.error("top level", "\"areas\" is missing");
    }
    if (!j.contains("rooms") || !j["rooms"].is_array()) {
        rd.error("top level", "\"rooms\" must be a list");
        return std::nullopt;
    }
    const Json& rooms = j["rooms"];
    for (size_t i = 0; i < rooms.size(); ++i) {
        const Json& o = rooms[i];
        // The place shown in messages. It begins as "rooms[4]" and becomes "rooms[4] (scene_3)"
        // once the name is read, so a room without a name can still be found by its index.
        std::string at = "rooms[" + std::to_string(i) + "]";
        if (!o.is_object()) {
            rd.error(at, "expected an object");
            continue;
        }
        Room r;
        // The name is the one field a room cannot do without, since exits, warps and reports all
        // refer to it. A room without one is dropped here; later mistakes leave the room in the
        // map with the fields that could be read.
        if (!rd.text(o, "name", r.name, at, true)) continue;
        at += " (" + r.name + ")";
        rd.known(o, kRoomKeys, at);
        rd.number(o, "num", r.num, at, true);
        rd.text(o, "area", r.area, at, true);
        rd.text(o, "kind", r.kind, at);
        rd.text(o, "title", r.title, at);
        rd.flag(o, "manualLeft", r.manualLeft, at);
        rd.text(o, "sharedNegative", r.sharedNegative, at);
        rd.texts(o, "locks", r.locks, at);
        rd.texts(o, "walls", r.walls, at);
        rd.texts(o, "enemies", r.enemies, at);
        rd.texts(o, "traps", r.traps, at);
        rd.texts(o, "leadsTo", r.leadsTo, at);
        rd.flag(o, "statue", r.statue, at);
        rd.text(o, "story", r.story, at);
        rd.text(o, "script", r.script, at);
        rd.text(o, "warp", r.warp, at);
        rd.text(o, "variantOf", r.variantOf, at);
        rd.text(o, "returnsTo", r.returnsTo, at);
        rd.text(o, "shows", r.shows, at);
        rd.text(o, "next", r.next, at);
        rd.text(o, "secret", r.secret, at);
        if (o.contains("exits")) {
            if (!o["exits"].is_array()) {
                rd.error(at + ".exits", "expected a list");
            } else {
                for (size_t k = 0; k < o["exits"].size(); ++k) {
                    const Json& e = o["exits"][k];
                    std::string eat = at + ".exits[" + std::to_string(k) + "]";
                    if (!e.is_object()) {
                        rd.error(eat, "expected an object");
                        continue;
                    }
                    rd.known(e, kExitKeys, eat);
                    Exit x;
                    // An exit that names no destination is dropped. Other faults leave it in, and
                    // checkMap judges its kind and side later.
                    if (!rd.text(e, "to", x.to, eat, true)) continue;
                    rd.text(e, "kind", x.kind, eat);
                    rd.text(e, "side", x.side, eat);
                    rd.texts(e, "needs", x.needs, eat);
                    rd.flag(e, "oneway", x.oneway, eat);
                    r.exits.push_back(std::move(x));
                }
            }
        }
        if (o.contains("chest")) {
            const Json& c = o["chest"];
            if (!c.is_object()) {
                rd.error(at + ".chest", "expected an object");
            } else {
                rd.known(c, {"item", "needs"}, at + ".chest");
                Chest ch;
                rd.text(c, "item", ch.item, at + ".chest", true);
                rd.texts(c, "needs", ch.needs, at + ".chest");
                // Stored even when the item is missing, so that checkMap still sees a chest here
                // and reports its empty name as unknown.
                r.chest = ch;
            }
        }
        if (o.contains("bonfire")) {
            const Json& b = o["bonfire"];
            if (!b.is_object()) {
                rd.error(at + ".bonfire", "expected an object");
            } else {
                rd.known(b, {"name", "warp", "needs"}, at + ".bonfire");
                Bonfire bf;
                rd.text(b, "name", bf.name, at + ".bonfire", true);
                // Not required at this point: checkMap reports an empty warp itself and says what
                // it would do to the hero.
                rd.text(b, "warp", bf.warp, at + ".bonfire");
                rd.texts(b, "needs", bf.needs, at + ".bonfire");
                r.bonfire = bf;
            }
        }
        if (o.contains("boss")) {
            const Json& b = o["boss"];
            if (!b.is_object()) {
                rd.error(at + ".boss", "expected an object");
            } else {
                rd.known(b, {"name", "trigger", "next", "needs"}, at + ".boss");
                Boss bs;
                rd.text(b, "name", bs.name, at + ".boss", true);
                rd.text(b, "trigger", bs.trigger, at + ".boss", true);
                rd.text(b, "next", bs.next, at + ".boss", true);
                rd.texts(b, "needs", bs.needs, at + ".boss");
                r.boss = bs;
            }
        }
        if (o.contains("choices")) {
            if (!o["choices"].is_object()) {
                rd.error(at + ".choices", "expected an object");
            } else {
                for (auto& [k, v] : o["choices"].items()) {
                    if (v.is_string()) r.choices[k] = v.get<std::string>();
                    else rd.error(at + ".choices." + k, "expected text");
                }
            }
        }
        map.rooms.push_back(std::move(r));
    }
    return map;
}

// Gives nullopt with one error line when the file cannot be opened or is not JSON. Otherwise the
// result is that of parseWorld, with the path as label, so reading errors and the map-wide lines
// of the report begin with the path.
std::optional<WorldMap> loadWorld(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": cannot read the map");
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    try {
        // The last two arguments make parse throw on bad input, which the handler below turns into
        // an error line, and let the map file contain C-style comments, which plain JSON forbids.
        Json j = Json::parse(text, nullptr, true, true);
        return parseWorld(j, path, errors);
    } catch (const Json::parse_error& e) {
        errors.push_back(path + ": not valid JSON: " + e.what());
        return std::nullopt;
    }
}

// Adds the groups in a fixed order, errors first and notes last, and leaves empty ones out. A
// report with no lines in it gives an empty text.
std::string Report::text() const {
    std::string s;
    auto group = [&](const char* title, const std::vector<std::string>& lines) {
        if (lines.empty()) return;
        s += std::string(title) + " (" + std::to_string(lines.size()) + "):\n";
        for (const std::string& l : lines) s += "  " + l + "\n";
    };
    group("errors", errors);
    group("pending in built rooms", pending);
    group("gates that stay shut until their room is built", shut);
    if (!placeholders.empty()) {
        // Many: their names only, a few to a line.
        s += "placeholders, on the map but not built yet (" + std::to_string(placeholders.size()) + "):\n";
        std::string line;
        for (const std::string& p : placeholders) {
            // compareBuilt writes a placeholder as the name, a space and details in brackets, so
            // cutting at the first space turns "scene_5 (hall, sewers)" into "scene_5". Without a
            // space, find returns npos and the whole text is kept.
            std::string name = p.substr(0, p.find(' '));
            if (line.size() + name.size() > 96) {
                s += "  " + line + "\n";
                line.clear();
            }
            line += (line.empty() ? "" : ", ") + name;
        }
        // The loop writes a line just when the next name no longer fits, so the last, partly
        // filled line is still waiting here and would be lost without this.
        if (!line.empty()) s += "  " + line + "\n";
    }
    group("notes", notes);
    return s;
}

// ---------------------------------------------------------------------------
// Rules of the map alone
// ---------------------------------------------------------------------------
namespace {

// Where a gate from room number a to room number b stands, by the numbers.
std::string sideByNumbers(int a, int b) {
    // The units digit counts to the right and the tens count upwards: from 12, room 13 lies right,
    // 11 left, 22 at the top and 2 at the bottom. Other differences give an empty text, which
    // checkMap reports as rooms a gate cannot join.
    switch (b - a) {
    case 1: return "right";
    case -1: return "left";
    case 10: return "top";
    case -10: return "bottom";
    default: return {};
    }
}

// The entry point the hero placement picks in a room numbered n for a stored roomId r.
enum class Entry { Stay, Positive, Negative, AltposX };
// Compares the stored roomId with the number of the room being entered. In room 20, a stored 21
// gives Positive, 19 (from the left) and 10 (from below) both give Negative, and 30 gives AltposX.
// Stay covers the room's own number and any number that is no neighbour.
Entry entryFor(int r, int n) {
    if (r == n) return Entry::Stay;
    if (r == n + 1) return Entry::Positive;
    if (r == n - 10 || r == n - 1) return Entry::Negative;
    if (r == n + 10) return Entry::AltposX;
    return Entry::Stay;
}
const char* entryName(Entry e) {
    switch (e) {
    case Entry::Positive: return "positive";
    case Entry::Negative: return "negative";
    case Entry::AltposX: return "altposX";
    default: return "the room data's own place";
    }
}

// d is the destination's number minus the source's. The stored roomId is the source plus 19, so it
// lies 19 - d from the destination: 18 gives +1, 20 gives -1, 29 gives -10 and 9 gives +10, the
// four offsets for which entryFor picks an entry point. Any other step would end in Entry::Stay.
bool validElevatorStep(int d) { return d == 18 || d == 20 || d == 29 || d == 9; }

// The room a gate into `r` loads while the warp's flag is unset, if it has one.
const Room* warpTarget(const WorldMap& map, const Room& r) { return r.warp.empty() ? nullptr : map.find(r.warp); }

// Variants and their rooms are one place on the map.
const Room& baseOf(const WorldMap& map, const Room& r) {
    // A variant whose room is not on the map falls through and counts as its own place, so the
    // result is a valid reference in any case. checkMap reports the missing room separately.
    if (r.kind == "variant")
        if (const Room* b = map.find(r.variantOf)) return *b;
    return r;
}
// Compares addresses, not names, so both rooms must be elements of this map and not copies.
bool samePlace(const WorldMap& map, const Room& a, const Room& b) { return &baseOf(map, a) == &baseOf(map, b); }

// Undirected distances between playable rooms through their exits, whatever they need.
class RoomGraph {
public:
    // Keeps a reference to the map, which must outlive the graph. Needs and the one-way mark are
    // ignored, so the distances tell how near things lie and not whether the hero can get there
    // yet.
    explicit RoomGraph(const WorldMap& map) : map_(map) {
        for (const Room& r : map.rooms) {
            if (!r.playable()) continue;
            for (const Exit& e : r.exits) {
                const Room* t = map.find(e.to);
                if (!t || !t->playable()) continue;
                adj_[r.name].insert(t->name);
                adj_[t->name].insert(r.name);
                // A variant stands where its room stands.
                if (const Room* w = warpTarget(map, *t)) {
                    // Puts the warp's target at the same distance from r as the room it replaces.
                    // A statue or chest that stands in the copy is then found one step from r,
                    // just as if it stood in the room itself.
                    adj_[r.name].insert(w->name);
                    adj_[w->name].insert(r.name);
                }
            }
        }
    }
    // Rooms in reach within `limit` steps, with their distances.
    std::map<std::string, int> around(const std::string& from, int limit) const {
        // A breadth-first walk, so the first distance written for a room is its shortest. Along
        // A-B-C-D, around("A", 2) gives A 0, B 1 and C 2. The start is in the result even when it
        // has no exits at all.
        std::map<std::string, int> dist{{from, 0}};
        std::deque<std::string> q{from};
        while (!q.empty()) {
            std::string cur = q.front();
            q.pop_front();
            // A room at the limit stays in the result, but its neighbours are not looked at; this
            // is what ends the walk at the wanted distance.
            if (dist[cur] >= limit) continue;
            auto it = adj_.find(cur);
            if (it == adj_.end()) continue;
            for (const std::string& n : it->second)
                if (!dist.count(n)) {
                    dist[n] = dist[cur] + 1;
                    q.push_back(n);
                }
        }
        return dist;
    }
    // Steps to the nearest room that passes `pred`, or -1 beyond `limit`.
    int nearest(const std::string& from, int limit, const std::function<bool(const Room&)>& pred) const {
        // around returns rooms sorted by name, not by distance, so each match has to be compared
        // before the smallest is known. The start room counts at 0, which makes a limit of 1 mean
        // "here or next door".
        int best = -1;
        for (auto& [name, d] : around(from, limit))
            if (const Room* r = map_.find(name); r && pred(*r) && (best < 0 || d < best)) best = d;
        return best;
    }

private:
    const WorldMap& map_;
    std::map<std::string, std::set<std::string>> adj_;
};

struct Arrival {
    std::string from;
    std::string how;  // "left", "below", "right", "above", "lift", "return"
    Entry entry;
};

// Every way into every room that gates, elevators and gate scenes give, with the entry point each uses.
std::map<std::string, std::vector<Arrival>> staticArrivals(const WorldMap& map) {
    std::map<std::string, std::vector<Arrival>> out;
    // r is the roomId the hero carries in, not always the number of the room he left. The lift
    // test must come first: a lift from room 10 to room 30 carries 29, which would otherwise read
    // as a door on the left.
    auto add = [&](const Room& into, const std::string& from, int r, bool lift) {
        Entry e = entryFor(r, into.num);
        std::string how;
        if (lift) how = "lift";
        else if (r == into.num + 1) how = "right";
        else if (r == into.num - 1) how = "left";
        else if (r == into.num - 10) how = "below";
        else if (r == into.num + 10) how = "above";
        else how = "return";
        out[into.name].push_back({from, how, e});
    };
    for (const Room& a : map.rooms) {
        if (a.playable())
            for (const Exit& e : a.exits) {
                const Room* b = map.find(e.to);
                if (!b) continue;
                bool lift = e.kind == "elevator";
                int r = a.num + (lift ? 19 : 0);
                add(*b, a.name, r, lift);
                // The exit names the plain room, but while the warp's flag is unset the hero lands
                // in the variant, which therefore needs the same entry point. Story rooms behind a
                // warp are left out.
                if (const Room* w = warpTarget(map, *b); w && w->kind == "variant") add(*w, a.name, r, lift);
            }
        // The way back carries the gate scene's own number. Unless that number is 1 or 10 away
        // from the room's, entryFor gives Stay and the hero stands where the room data puts him.
        if (a.kind == "gate_scene")
            if (const Room* b = map.find(a.returnsTo)) add(*b, a.name, a.num, false);
    }
    return out;
}

}  // namespace

// Judges the map by itself, with neither the solver nor the engine. Broken rules become errors,
// and things that work but look unintended become notes. The room loop fills chestCount,
// bonfireRoom and wallNames, which are judged after it, because a wall and its bonfire may stand
// in different rooms and at any place in the list.
void checkMap(const WorldMap& map, Report& rep) {
    auto err = [&](const Room& r, const std::string& msg) { rep.errors.push_back(r.name + ": " + msg); };
    auto note = [&](const Room& r, const std::string& msg) { rep.notes.push_back(r.name + ": " + msg); };

    // Names, kinds, areas.
    std::map<std::string, std::string> seen;
    for (const Room& r : map.rooms) {
        // Compares in lower case, so "Scene_1" and "scene_1" clash here, although WorldMap::find
        // would tell them apart.
        std::string key = lower(r.name);
        if (seen.count(key)) err(r, "the name is on the map twice (room names are matched without regard to case)");
        seen[key] = r.name;
        if (!RoomLibrary::validRoomName(r.name)) err(r, "not a name the room loader accepts");
        if (!kRoomKinds.count(r.kind)) err(r, "unknown kind \"" + r.kind + "\"");
        if (!map.areas.count(r.area)) err(r, "unknown area \"" + r.area + "\"");
    }
    for (const char* name : kRequiredRooms)
        if (!map.find(name)) rep.errors.push_back(std::string(name) + ": the game loads this room by name, but it is not on the map");
    if (!map.find(map.start)) rep.errors.push_back(map.label + ": the start room " + map.start + " is not on the map");
    if (!map.find(map.credits)) rep.errors.push_back(map.label + ": the credits room " + map.credits + " is not on the map");
    // The count test has to come before at, which throws for an ending the map does not name.
    for (const char* e : {"good", "bad"})
        if (!map.endings.count(e) || !map.find(map.endings.at(e)))
            rep.errors.push_back(map.label + ": the " + std::string(e) + " ending's last room is not on the map");

    // Which rooms hold which walls and locks, for the ways that need them.
    auto holds = [&](const Room& r, const std::vector<std::string> Room::*list, const std::string& what) {
        const auto& v = r.*list;
        return std::find(v.begin(), v.end(), what) != v.end();
    };
    // Looks in four places: both rooms of the way and the rooms they are variants of. A wall may
    // thus stand on either side of a way, and a variant need not list again what its room already
    // lists.
    auto holdsHere = [&](const Room& a, const Room& b, const std::vector<std::string> Room::*list, const std::string& what) {
        return holds(a, list, what) || holds(b, list, what) || holds(baseOf(map, a), list, what) ||
               holds(baseOf(map, b), list, what);
    };

    std::map<std::string, int> chestCount;
    std::map<std::string, std::string> bonfireRoom;
    std::set<std::string> wallNames;
    for (const Room& r : map.rooms) {
        // Ways out.
        if (!r.playable() && !r.exits.empty()) err(r, "only rooms to explore have gates and elevators (kind is \"" + r.kind + "\")");
        for (size_t i = 0; i < r.exits.size(); ++i) {
            const Exit& e = r.exits[i];
            std::string at = "exit to " + e.to;
            const Room* t = map.find(e.to);
            if (!t) {
                err(r, at + ": no such room on the map");
                continue;
            }
            // A known word may still need something to stand in the way: door_trig words call for
            // a wall and keys for a lock in one of the two rooms. A way that needs "blue_key"
            // wants "key_blue" among the locks. Words such as "ring" have no such partner and
            // pass.
            for (const std::string& n : e.needs)
                if (needFlag(n) < 0) {
                    if (n == "climb" || n == "hang" || n == "ledge_hang" || n == "dash")
                        err(r, at + ": needs \"" + n + "\", but nothing in the game grants the ledge hang or the air dash");
                    else
                        err(r, at + ": needs \"" + n + "\", which is not one of ring, fire_gem, whip, cat, "
                               "green_key, blue_key, gold_key, door_trig_1..5");
                } else if (isDoorTrig(n) && !holdsHere(r, *t, &Room::walls, n)) {
                    err(r, at + ": needs " + n + " but neither room has a wall of that name");
                } else if (!lockFor(n).empty() && !holdsHere(r, *t, &Room::locks, lockFor(n))) {
                    err(r, at + ": needs the " + n + " but neither room has a " + lockFor(n) + " lock");
                }
            // Leaves the loop early because the rules on sides and numbers below suppose a
            // destination where the hero is placed by its room number.
            if (!t->playable() && t->kind != "arena") {
                err(r, at + ": a gate or elevator must lead to a room to explore or an arena, not to a " + t->kind + " room");
                continue;
            }
            if (e.kind == "gate") {
                if (e.side != "left" && e.side != "right" && e.side != "top" && e.side != "bottom")
                    err(r, at + ": side must be left, right, top or bottom");
                if (t->kind == "arena") continue;  // the arena places the hero where its own data says
                // Empty when the numbers are no neighbours. The check stops there with its own
                // message, because without a direction neither the side nor the way back can be
                // judged.
                std::string expect = sideByNumbers(r.num, t->num);
                if (expect.empty()) {
                    err(r, at + ": numbers " + std::to_string(r.num) + " and " + std::to_string(t->num) + " differ by " +
                               std::to_string(t->num - r.num) +
                               "; a gate must join rooms whose numbers differ by 1 (left and right) or 10 (below and above)");
                    continue;
                }
                bool ok = e.side == expect;
                if (expect == "right" && baseOf(map, *t).manualLeft) {
                    // The next room turns the hero round: back from it he faces right, away from a door on the left.
                    ok = true;
                    if (e.side == "right")
                        note(r, at + ": the way into the turned-round room stands on the right, so coming back the hero "
                                     "faces right, into the gate he has just left; a door on the left would fit");
                }
                // In a turned-round room the way to the room numbered one lower stands at the
                // right end, so the usual answer is reversed. The text of expect changes too, so
                // that the message explains the unusual side.
                if (expect == "left" && baseOf(map, r).manualLeft) {
                    ok = e.side == "right";
                    expect = "right (this room is entered at its right end)";
                }
                if (!ok)
                    err(r, at + ": the gate stands on the " + e.side + " side, but " + t->name + " (" +
                               std::to_string(t->num) + ") lies to the " + expect + " of this room (" +
                               std::to_string(r.num) + ")");
                // A way back, unless it is a drop.
                if (!e.oneway && t->playable()) {
                    // Looks for the way back in the base room and in the copy it warps to, since
                    // either may be the one the hero stands in. The warp target may be null, hence
                    // the test in the loop. samePlace also accepts a way back that names a variant
                    // of this room.
                    const Room& tb = baseOf(map, *t);
                    bool back = false;
                    for (const Room* side : {&tb, warpTarget(map, tb)})
                        if (side)
                            for (const Exit& x : side->exits)
                                if (const Room* xt = map.find(x.to); xt && samePlace(map, *xt, r)) back = true;
                    if (!back)
                        err(r, at + ": " + t->name + " has no gate back here; mark the way \"oneway\" if it is a drop");
                }
            } else if (e.kind == "elevator") {
                if (!e.side.empty()) err(r, at + ": an elevator has no side");
                // A lift in room 10 stores 29. Room 28 is then entered at positive, rooms 30 and
                // 39 at negative and room 19 at altposX; any other destination would have no entry
                // point for the hero.
                int d = t->num - r.num;
                if (!validElevatorStep(d))
                    err(r, at + ": an elevator stores this room's number plus 19, so its destination must be numbered " +
                               std::to_string(r.num + 18) + ", " + std::to_string(r.num + 20) + ", " +
                               std::to_string(r.num + 29) + " or " + std::to_string(r.num + 9) + ", not " +
                               std::to_string(t->num));
            } else {
                err(r, at + ": kind must be gate or elevator, not \"" + e.kind + "\"");
            }
        }

        // What stands in the room.
        if (r.chest) {
            if (!r.playable()) err(r, "a chest stands only in a room to explore");
            if (!chestName(r.chest->item)) {
                std::vector<std::string> names;
                for (const ChestName& c : kChests) names.push_back(c.name);
                err(r, "chest \"" + r.chest->item + "\" is not a chest name the chests know (" + joined(names) + ")");
            }
            // Counted even when the name is unknown. That does no harm, because the totals are
            // later read by the names in kChests.
            ++chestCount[r.chest->item];
            for (const std::string& n : r.chest->needs)
                if (needFlag(n) < 0) err(r, "chest: needs \"" + n + "\", which is not a word a way may need");
            if (r.chest->item == "fire_gem") {
                // Looks at the chest's own needs and at the exits of this room, since both can put
                // a breakable block beside the gem.
                bool needsGem = std::find(r.chest->needs.begin(), r.chest->needs.end(), "fire_gem") != r.chest->needs.end();
                for (const Exit& e : r.exits)
                    if (std::find(e.needs.begin(), e.needs.end(), "fire_gem") != e.needs.end()) needsGem = true;
                if (needsGem)
                    err(r, "the fire gem's own room has breakable blocks, but a block breaks only if the gem was owned "
                           "when the room started: the hero would have to leave and come back");
            }
            if (auto m = kMapChests.find(r.chest->item); m != kMapChests.end() && r.area != m->second)
                err(r, "the " + r.chest->item + " chest lies in the " + r.area + " area, not in the area it maps (" + m->second + ")");
        }
        for (const std::string& l : r.locks) {
            if (!kLocks.count(l)) {
                err(r, "lock \"" + l + "\" is not a lock colour (key_green, key_blue, key_red)");
                continue;
            }
            // A lock has to serve an exit of this very room; an exit of a neighbour that leads in
            // here does not count, unlike with walls below.
            bool guards = false;
            for (const Exit& e : r.exits)
                if (std::find(e.needs.begin(), e.needs.end(), kLocks.at(l)) != e.needs.end()) guards = true;
            if (!guards) err(r, "lock " + l + " guards none of this room's ways");
        }
        for (const std::string& w : r.walls) {
            if (!isDoorTrig(w)) {
                err(r, "wall \"" + w + "\": a wall is removed by a numbered bonfire, door_trig_1 to door_trig_5");
                continue;
            }
            wallNames.insert(w);
            // A wall may bar the way in as well as the way out, so the exits of the whole map are
            // searched for one that leaves or enters this room and needs the wall's name.
            bool guards = false;
            for (const Room& o : map.rooms)
                for (const Exit& e : o.exits)
                    if ((&o == &r || e.to == r.name) && std::find(e.needs.begin(), e.needs.end(), w) != e.needs.end())
                        guards = true;
            if (!guards) err(r, "wall " + w + " blocks none of the ways into or out of this room");
        }
        if (r.bonfire) {
            const Bonfire& b = *r.bonfire;
            if (!r.playable()) err(r, "a bonfire stands only in a room to explore");
            if (isDoorTrig(b.name)) {
                // The error names the room found earlier, and only then does the next line
                // overwrite it. The other order would report the room as its own double.
                if (bonfireRoom.count(b.name)) err(r, "bonfire " + b.name + " is also in " + bonfireRoom[b.name]);
                bonfireRoom[b.name] = r.name;
            } else if (b.name.rfind("door_trig", 0) == 0) {
                err(r, "bonfire \"" + b.name + "\" looks numbered but is not one of door_trig_1 to door_trig_5");
            }
            // The lookup may give null; the tests below go from the plainest fault to the finest,
            // so w is followed only after the null case has been dealt with.
            const Room* w = map.find(b.warp);
            if (b.warp.empty()) err(r, "bonfire " + b.name + " has no room to warp to: lighting it would hold the hero for good");
            else if (!w) err(r, "bonfire " + b.name + " warps to " + b.warp + ", which is not on the map");
            else if (w->kind != "gate_scene") err(r, "bonfire " + b.name + " warps to " + b.warp + ", which is not a gate-opening room");
            else if (!w->shows.empty() && w->shows != b.name)
                err(r, "bonfire " + b.name + " warps to " + b.warp + ", which shows " + w->shows + " opening");
            for (const std::string& n : b.needs)
                if (needFlag(n) < 0) err(r, "bonfire: needs \"" + n + "\", which is not a word a way may need");
        }
        if (r.statue) {
            if (!r.playable()) err(r, "a save statue stands only in a room to explore");
            // For these numbers the stored 0 lies 1 or 10 away, so entryFor picks an entry point:
            // entryFor(0, 10) is Negative. For other numbers it gives Stay, and the hero starts
            // where the room data puts him, which is where the statue has to be.
            if (r.num == 1 || r.num == -1 || r.num == 10 || r.num == -10)
                err(r, "a save statue in a room numbered " + std::to_string(r.num) +
                           ": a continue stores roomId 0, so the hero would start at an entry point, not at the statue");
        }

        // Story.
        if (auto d = kDialogs.find(r.name); d != kDialogs.end()) {
            if (r.story != d->second) err(r, "the dialog of this room is remembered by " + d->second + ", not \"" + r.story + "\"");
        } else if (!r.story.empty()) {
            err(r, "story \"" + r.story + "\": no dialog opens by itself in this room");
        }
        if (auto s = kScripts.find(r.name); s != kScripts.end()) {
            if (r.script != s->second) err(r, "the scripted scene of this room is \"" + s->second + "\", not \"" + r.script + "\"");
        } else if (!r.script.empty()) {
            err(r, "script \"" + r.script + "\": this room has no scripted scene");
        }
        if (r.kind == "story") {
            if (r.next.empty() && r.choices.empty()) err(r, "a story room must lead on (next or choices)");
            if (!r.next.empty() && !map.find(r.next)) err(r, "leads on to " + r.next + ", which is not on the map");
            // Rooms missing from kStoryNext may lead where the map likes. The two puppet scenes
            // are among them; the warp check below makes them lead back to the room that warps to
            // them.
            if (auto s = kStoryNext.find(r.name); s != kStoryNext.end() && r.next != s->second)
                err(r, "the story goes on to " + s->second + ", not to " + (r.next.empty() ? "nothing" : r.next));
            if (r.name == "scene_master_conversation_cutscene" && r.choices != kChoices)
                err(r, "the ending choice must lead to scene_master_maria_good_cutscene (good) and "
                       "scene_master_maria_bad_cutscene (bad)");
            for (auto& [k, to] : r.choices)
                if (!map.find(to)) err(r, "choice " + k + " leads to " + to + ", which is not on the map");
        } else if (!r.next.empty() || !r.choices.empty()) {
            err(r, "only story rooms lead on by themselves");
        }
        if (r.kind == "title" || r.kind == "credits")
            for (const std::string& to : r.leadsTo)
                if (!map.find(to)) err(r, "leads to " + to + ", which is not on the map");

        // Warps, variants, arenas, gate scenes.
        if (!r.warp.empty()) {
            // Two lookups that answer different questions: w tells whether the game knows this
            // warp and t whether the map holds the target. Each can fail alone, so both are
            // reported. The tests on t then make sure that the target and this room name each
            // other.
            const WarpRule* w = warpRule(r.warp);
            const Room* t = map.find(r.warp);
            if (!w) err(r, "warp to " + r.warp + ": the room warp knows only scene_9_cutscene, scene_17_bossfight, "
                              "scene_37_bossfight, scene_57_cutscene and scene_65_bossfight");
            else if (r.name != w->room) err(r, "warp to " + r.warp + " belongs in " + w->room);
            if (!t) err(r, "warp to " + r.warp + ", which is not on the map");
            else if (t->kind == "story" && t->next != r.name)
                err(r, "warp to " + r.warp + ", which does not lead back here (it leads to " + t->next + ")");
            else if (t->kind == "variant" && t->variantOf != r.name)
                err(r, "warp to " + r.warp + ", which is a variant of " + t->variantOf);
            else if (t->kind != "story" && t->kind != "variant")
                err(r, "warp to " + r.warp + ", which is neither a story room nor a boss-fight variant");
        }
        // The other direction of the warp check: it also catches a listed room that has no warp at
        // all, which the block above skips.
        for (const WarpRule& w : kWarps)
            if (r.name == w.room && r.warp != w.target) err(r, "this room must warp to " + std::string(w.target));
        if (r.kind == "variant") {
            // The room and its variant must point at each other. The numbers must agree as well,
            // because entry points are chosen by number and the hero comes in by the same doors
            // whichever copy is loaded.
            const Room* b = map.find(r.variantOf);
            if (!b) err(r, "a variant of " + r.variantOf + ", which is not on the map");
            else if (b->warp != r.name) err(r, "a variant of " + r.variantOf + ", which does not warp here");
            else if (b->num != r.num) err(r, "a variant numbered unlike its room (" + std::to_string(b->num) + ")");
            if (r.statue) err(r, "a variant's statue would vanish once the boss is beaten; put it in a room next door");
        }
        if (r.boss) {
            const Boss& b = *r.boss;
            // Null when the name is unknown; the rule's fields are read only in the branch where
            // it exists. The trigger and the next room are checked in both cases.
            const BossRule* rule = bossRule(b.name);
            if (r.kind != "arena") err(r, "a boss fights only in an arena");
            if (!rule) {
                err(r, "boss \"" + b.name + "\" is not one of monk, spider, evilcat, master, skull");
            } else {
                if (b.trigger != rule->trigger) err(r, "the " + b.name + "'s arena trigger is \"" + rule->trigger + "\", not \"" + b.trigger + "\"");
                if (r.name != rule->arena) err(r, "the " + b.name + " fights in " + rule->arena);
                if (rule->next && b.next != rule->next) err(r, "the " + b.name + "'s death leads on to " + std::string(rule->next));
            }
            if (!isBossTrigger(b.trigger)) err(r, "trigger \"" + b.trigger + "\" is not a scene name the arena trigger knows");
            // The next room must be a plain room, a story room or another arena. A variant is
            // refused: the map has to name the room itself, and its warp decides which copy is
            // loaded.
            const Room* n = map.find(b.next);
            if (!n) err(r, "the boss's death loads " + b.next + ", which is not on the map");
            else if (n->kind != "room" && n->kind != "story" && n->kind != "arena")
                err(r, "the boss's death loads " + b.next + ", a " + n->kind + " room");
            for (const std::string& w : b.needs)
                if (needFlag(w) < 0) err(r, "boss: needs \"" + w + "\", which is not a word a way may need");
        } else if (r.kind == "arena") {
            err(r, "an arena without a boss has no way out");
        }
        if (r.kind == "gate_scene") {
            const Room* b = map.find(r.returnsTo);
            if (!b) err(r, "returns to " + r.returnsTo + ", which is not on the map");
            else if (!b->playable()) err(r, "returns to " + r.returnsTo + ", which is not a room to explore");
            if (!r.shows.empty() && !isDoorTrig(r.shows)) err(r, "shows \"" + r.shows + "\", which is not a wall name");
            bool used = false;
            for (const Room& o : map.rooms)
                if (o.bonfire && o.bonfire->warp == r.name) used = true;
            if (!used) err(r, "no bonfire warps to this gate-opening room");
        }

        // Enemies and traps, and the music of the room's number.
        for (const std::string& k : r.enemies)
            if (!kKinds.count(k) || kTrapKinds.count(k)) err(r, "enemy \"" + k + "\" is not an enemy kind");
        for (const std::string& k : r.traps)
            if (!kTrapKinds.count(k)) err(r, "trap \"" + k + "\" is not a trap kind");
        if (r.playable()) {
            // Empty when the number plays no area's music, and then the area is free. Room 12 has
            // to lie in "sewers", for example, while room 2 may lie anywhere.
            std::string m = musicArea(r.num);
            if (!m.empty() && r.area != m)
                err(r, "room " + std::to_string(r.num) + " plays the " + m + " music, so it belongs to the " + m +
                           " area, not to " + r.area);
        }
    }

    // Every chest exactly once.
    for (const ChestName& c : kChests) {
        // operator[] creates the entry at 0 when no room has this chest, which is just the value
        // that the next line reports.
        int n = chestCount[c.name];
        if (n == 0) rep.errors.push_back(map.label + ": the " + std::string(c.name) + " chest is not placed in any room");
        if (n > 1) rep.errors.push_back(map.label + ": the " + std::string(c.name) + " chest is placed " + std::to_string(n) + " times");
    }
    // Walls and their bonfires.
    for (const std::string& w : wallNames)
        if (!bonfireRoom.count(w)) rep.errors.push_back(map.label + ": walls named " + w + " stand, but no bonfire " + w + " removes them");
    for (auto& [b, room] : bonfireRoom)
        if (!wallNames.count(b)) rep.notes.push_back(room + ": bonfire " + b + " removes no wall");

    // Entry points: the left door and the way up from below share `negative`.
    for (auto& [name, list] : staticArrivals(map)) {
        const Room* r = map.find(name);
        if (!r) continue;
        // Holds directions and not rooms, so two ways from the left count once. Room 20 entered
        // from 19 and from 10 gives "left" and "below", two directions for one spot, and then the
        // map must say where that spot is. A lift that arrives at `negative` counts as a direction
        // of its own.
        std::set<std::string> negatives;
        for (const Arrival& a : list)
            if (a.entry == Entry::Negative) negatives.insert(a.how);
        if (negatives.size() > 1 && r->sharedNegative.empty())
            err(*r, "entered at `negative` from " + joined({negatives.begin(), negatives.end()}, " and ") +
                        " (from " + [&] {
                            std::vector<std::string> f;
                            for (const Arrival& a : list)
                                if (a.entry == Entry::Negative) f.push_back(a.from);
                            return joined(f);
                        }() + "): one spot must serve both; say where in \"sharedNegative\"");
        if (negatives.size() <= 1 && !r->sharedNegative.empty())
            note(*r, "sharedNegative is set, but only one way in uses `negative`");
        if (r->manualLeft) {
            // Lifts do not count here: their arrivals are named "lift" even when the roomId they
            // carry looks like that of the room on the left.
            bool fromLeft = false;
            for (const Arrival& a : list)
                if (a.how == "left") fromLeft = true;
            if (!fromLeft) note(*r, "manualLeft is set, but no way leads in from the room numbered one lower");
        }
    }

    // Stories that speak of something nearby.
    RoomGraph graph(map);
    for (const NearRule& n : kNear) {
        const Room* r = map.find(n.room);
        if (!r) continue;
        // A story room may speak of a chest or of a bonfire, so the test looks at both; -1 means
        // that neither lies within the limit.
        int d = graph.nearest(r->name, kNearRooms, [&](const Room& o) {
            return (o.chest && o.chest->item == n.what) || (o.bonfire && o.bonfire->name == n.what);
        });
        if (d < 0)
            err(*r, "its story speaks of the " + std::string(n.what) + ", which must lie within " +
                        std::to_string(kNearRooms) + " rooms");
    }

    // Save statues: in every area, before every boss, after every ability, and never far.
    auto statue = [](const Room& o) { return o.statue; };
    // Only rooms of kind "room" are looked at, on both counts: an arena or a variant neither makes
    // its area need a statue nor supplies one.
    std::set<std::string> areasWithStatue, areasExplored;
    for (const Room& r : map.rooms) {
        if (r.kind != "room") continue;
        areasExplored.insert(r.area);
        if (r.statue) areasWithStatue.insert(r.area);
    }
    for (const std::string& a : areasExplored)
        if (!areasWithStatue.count(a)) rep.errors.push_back(map.label + ": the " + a + " area has no save statue");
    for (const Room& r : map.rooms) {
        // The three rules use one search with different limits: 1 before an arena, 2 after an
        // ability, 5 from anywhere. Distances ignore needs, so a statue behind a locked way still
        // counts as near.
        if (!r.playable()) continue;
        for (const Exit& e : r.exits)
            if (const Room* t = map.find(e.to); t && t->kind == "arena" && graph.nearest(r.name, 1, statue) < 0)
                err(r, "leads into the arena " + t->name + " with no save statue in this room or next door");
        if (r.chest && std::find(std::begin(kAbilities), std::end(kAbilities), r.chest->item) != std::end(kAbilities) &&
            graph.nearest(r.name, kStatueAfterAbility, statue) < 0)
            err(r, "the " + r.chest->item + " is found here with no save statue within " +
                       std::to_string(kStatueAfterAbility) + " rooms");
        if (graph.nearest(r.name, kStatueAnywhere, statue) < 0)
            err(r, "more than " + std::to_string(kStatueAnywhere) + " rooms from the nearest save statue");
    }
}

// ---------------------------------------------------------------------------
// The progression solver
// ---------------------------------------------------------------------------
namespace {

using Flags = uint32_t;
// Shifts an unsigned value of the same width as Flags, which keeps the shift well defined for any
// flag number from 0 to 31.
constexpr Flags bit(int f) { return Flags(1) << f; }

// Words that are no need words are left out, so the solver treats such a need as met; checkMap is
// the pass that reports them. {"ring", "dash"} becomes bit 1 alone, the value 2. An empty list
// gives 0, which any state satisfies.
Flags needMask(const std::vector<std::string>& needs) {
    Flags m = 0;
    for (const std::string& n : needs)
        if (int f = needFlag(n); f >= 0) m |= bit(f);
    return m;
}

// Lists names in the order of Flag. An empty set reads "nothing", so that a message never ends in
// a blank.
std::string flagList(Flags f) {
    std::vector<std::string> v;
    for (int i = 0; i < kFlagCount; ++i)
        if (f & bit(i)) v.push_back(kFlagNames[i]);
    return v.empty() ? "nothing" : joined(v);
}

// One situation of a play-through: where the player is, what has been won, and the stored roomId.
struct State {
    // An index into map.rooms and not a room number. The numbers can repeat, since a variant must
    // carry the number of its room.
    int room;
    Flags flags;
    // Part of the comparison, so the same room with the same winnings but another way in is a
    // situation of its own. It opens or shuts no way in expand.
    int roomId;
    bool operator==(const State&) const = default;
};
struct StateHash {
    size_t operator()(const State& s) const {
        // Packs the three values into one word: roomId in the low 12 bits, flags from bit 12 and
        // the room from bit 40. The 2048 keeps a small negative roomId from spreading over the
        // higher bits. Two states with the same hash are still told apart by operator==.
        return std::hash<uint64_t>()((uint64_t(uint32_t(s.room)) << 40) ^ (uint64_t(s.flags) << 12) ^ uint64_t(s.roomId + 2048));
    }
};

// findOneWays looks at Move edges alone: winning something or being carried on by the game is not
// expected to be undone.
enum class Step { Move, Progress, Auto };  // walking, winning something, the game moving on by itself

struct Edge {
    int to;
    Step step;
    std::string label;
};

// Explores the play-through as a graph whose nodes are States and whose edges are steps. run fills
// the graph breadth first, then reads it three times: for what was not reached, for states with no
// way on to the credits, and for walks that cannot be retraced. Vectors indexed by state number
// run in parallel and grow together in add. One object serves one run, since nothing is cleared.
class Solver {
public:
    // Keeps a reference, so the map must outlive the solver and must not change while it runs.
    // index_ turns names into the room numbers used in State.
    explicit Solver(const WorldMap& map) : map_(map) {
        for (size_t i = 0; i < map.rooms.size(); ++i) index_[map.rooms[i].name] = int(i);
    }

    // The order is fixed: the graph must be complete before it is read, and the sets in p must be
    // filled before explainUnreached, which reports whatever is missing from them.
    Progress run() {
        Progress p;
        const Room* start = map_.find(map_.start);
        if (!start) {
            p.problems.push_back("the start room " + map_.start + " is not on the map");
            return p;
        }
        add({index_[start->name], 0, map_.startRoomId}, -1, Step::Auto, "new game");
        // states_ grows while this loop runs, because expand adds the states it finds. That makes
        // it the queue of a breadth-first search, and it ends because a state seen before is not
        // added again. Going by index matters, since iterators would not survive the growth.
        for (size_t i = 0; i < states_.size(); ++i) expand(int(i));
        p.states = states_.size();

        Flags everFlags = 0;
        for (const State& s : states_) {
            // Flags are added and never taken away, so this union holds whatever can be won at
            // all. A need outside it can be met in no situation, which is how the messages tell a
            // missing item from an item that merely comes late.
            everFlags |= s.flags;
            const Room& r = map_.rooms[s.room];
            p.rooms.insert(r.name);
            // An empty intersection with the flags not held means that no need is left open.
            // Asking this in each state, and not looking for a flag, also counts the maps and
            // potions, which grant none.
            if (r.chest && (needMask(r.chest->needs) & ~s.flags) == 0) p.items.insert(r.chest->item);
        }
        for (const BossRule& b : kBosses)
            if (everFlags & bit(b.flag)) p.bosses.insert(b.name);
        for (auto& [which, room] : map_.endings)
            if (p.rooms.count(room) && p.rooms.count(map_.credits)) p.endings.insert(which);

        explainUnreached(p, everFlags);
        findTraps(p);
        findOneWays(p);
        return p;
    }

private:
    // Loads a room as the game does: a warp whose flag is unset swaps it at once.
    int load(const std::string& name, Flags f) const {
        // Follows the chain of warps from the named room and gives the index of the room the hero
        // really lands in, or -1 for an unknown name. Without the monk's flag "scene_17" becomes
        // "scene_17_bossfight"; with it the room stays. The guard allows four swaps at most, so
        // two rooms that warp to each other cannot hang the solver.
        const Room* r = map_.find(name);
        for (int guard = 0; r && guard < 4; ++guard) {
            const WarpRule* w = r->warp.empty() ? nullptr : warpRule(r->warp);
            if (!w || (f & bit(w->flag))) break;
            const Room* t = map_.find(r->warp);
            if (!t) break;
            r = t;
        }
        if (!r) return -1;
        return index_.at(r->name);
    }

    int add(State s, int from, Step step, const std::string& label) {
        // try_emplace does the lookup and the insertion in one step. The number passed is the
        // index the new state will get, so it has to be taken before states_ grows.
        auto [it, fresh] = seen_.try_emplace(s, int(states_.size()));
        if (fresh) {
            states_.push_back(s);
            edges_.emplace_back();
            back_.emplace_back();
            // Written only the first time a state is found. As the search is breadth first,
            // following the parents back gives one of the shortest ways from a new game.
            parent_.push_back(from);
            parentLabel_.push_back(label);
        }
        // The edge is recorded even when the target was known already. Without these extra links
        // findTraps would miss ways to the credits that run through states found earlier. The
        // start has no predecessor and passes -1.
        if (from >= 0) {
            edges_[from].push_back({it->second, step, label});
            back_[it->second].push_back(from);
        }
        return it->second;
    }

    void expand(int i) {
        // Has to be a copy: add appends to states_ and may move its storage, which would leave a
        // reference dangling in the middle of this function.
        const State s = states_[i];
        const Room& r = map_.rooms[s.room];
        // Takes the flags as they are after the step, because load decides by them whether the
        // room is swapped. A destination that is not on the map is dropped without a message;
        // checkMap reports it.
        auto go = [&](const std::string& to, Flags f, int roomId, Step step, const std::string& label) {
            int t = load(to, f);
            if (t >= 0) add({t, f, roomId}, i, step, label);
        };
        if (r.playable()) {
            for (const Exit& e : r.exits) {
                // Masks out what is held and leaves what is missing. With "ring" needed (bit 1,
                // value 2) and whip and cat held (1 + 8 = 9), 2 remains and the way is shut.
                if (needMask(e.needs) & ~s.flags) continue;
                bool lift = e.kind == "elevator";
                go(e.to, s.flags, r.num + (lift ? 19 : 0), Step::Move,
                   r.name + (lift ? " lift to " : " → ") + e.to);
            }
            // A chest that grants a flag leads to the same room with one more flag, and is skipped
            // once the flag is held. Maps and potions have flag -1 and add no step.
            if (r.chest && (needMask(r.chest->needs) & ~s.flags) == 0)
                if (const ChestName* c = chestName(r.chest->item); c && c->flag >= 0 && !(s.flags & bit(c->flag)))
                    add({s.room, s.flags | bit(c->flag), s.roomId}, i, Step::Progress, "open the " + std::string(c->name) + " chest in " + r.name);
            if (r.bonfire && (needMask(r.bonfire->needs) & ~s.flags) == 0 && !r.bonfire->warp.empty()) {
                // A numbered bonfire sets its door_trig flag, which opens the ways that need it;
                // other bonfires change nothing but the room. The roomId is passed on unchanged,
                // while the gate scene that follows puts its own number in its place on the way
                // back.
                Flags f = s.flags;
                if (int b = needFlag(r.bonfire->name); b >= 0 && isDoorTrig(r.bonfire->name)) f |= bit(b);
                go(r.bonfire->warp, f, s.roomId, Step::Progress, "light bonfire " + r.bonfire->name + " in " + r.name);
            }
        } else if (r.kind == "gate_scene") {
            go(r.returnsTo, s.flags, r.num, Step::Auto, r.name + " returns to " + r.returnsTo);
        } else if (r.kind == "arena") {
            // An arena whose needs are not met yields no step at all, so a hero who comes in
            // without them stands in a state that findTraps will report.
            if (r.boss && (needMask(r.boss->needs) & ~s.flags) == 0)
                if (const BossRule* b = bossRule(r.boss->name))
                    go(r.boss->next, s.flags | bit(b->flag), s.roomId, Step::Progress, "beat the " + r.boss->name);
        } else if (r.kind == "story") {
            // The flag must be set before go is called. Coming back from scene_9_cutscene without
            // it, load would find the warp of scene_9 still active and send the player into the
            // same scene again.
            Flags f = s.flags;
            if (r.script == "cutscene_puppet_monk") f |= bit(kPuppetMonk);
            if (r.script == "cutscene_puppet_evilcat") f |= bit(kPuppetEvilcat);
            if (!r.next.empty()) go(r.next, f, s.roomId, Step::Auto, r.name + " leads on to " + r.next);
            for (auto& [k, to] : r.choices) go(to, f, s.roomId, Step::Auto, "choose the " + k + " ending");
        }
    }

    // The steps from a new game to a state, shortened to the last few.
    std::string pathTo(int i, int keep = 6) const {
        // Walks the parents from the state back to the start, whose parent is -1, so the steps
        // come out last first and have to be reversed. With ten steps and keep at 6, the first
        // four are replaced by "... ".
        std::vector<std::string> steps;
        for (int k = i; k >= 0 && parent_[k] >= 0; k = parent_[k]) steps.push_back(parentLabel_[k]);
        std::reverse(steps.begin(), steps.end());
        std::string s;
        if (int(steps.size()) > keep) {
            s = "... ";
            steps.erase(steps.begin(), steps.end() - keep);
        }
        return s + joined(steps, "; ");
    }

    // Where a flag comes from, for explanations.
    std::string sourceOf(int flag) const {
        // A chest is tried before a bonfire in each room, and the first hit in map order is named.
        // Flags won by beating a boss or watching a scene come from neither, so they read "nowhere
        // on the map".
        for (const Room& r : map_.rooms) {
            if (r.chest)
                if (const ChestName* c = chestName(r.chest->item); c && c->flag == flag)
                    return "the " + r.chest->item + " chest in " + r.name;
            if (r.bonfire && needFlag(r.bonfire->name) == flag) return "bonfire " + r.bonfire->name + " in " + r.name;
        }
        return "nowhere on the map";
    }
    // Searches in the same way as sourceOf but gives the bare room name for comparisons, or an
    // empty text when no chest or bonfire grants the flag.
    std::string sourceRoom(int flag) const {
        for (const Room& r : map_.rooms) {
            if (r.chest)
                if (const ChestName* c = chestName(r.chest->item); c && c->flag == flag) return r.name;
            if (r.bonfire && needFlag(r.bonfire->name) == flag) return r.name;
        }
        return {};
    }
    // Adds to each missing flag where it comes from and why that does not help. If the green key
    // lies in the very room that needs it, the text says it is behind the way it opens. reached_
    // must be filled before the first call.
    std::string missingText(Flags missing, const std::string& behind) const {
        std::vector<std::string> parts;
        for (int f = 0; f < kFlagCount; ++f) {
            if (!(missing & bit(f))) continue;
            std::string src = sourceOf(f);
            std::string part = kFlagNames[f] + std::string(" (") + src;
            if (!behind.empty() && sourceRoom(f) == behind) part += ", behind the very way it opens";
            else if (f < kNeedWords && !reached_.count(sourceRoom(f))) part += ", itself out of reach";
            parts.push_back(part + ")");
        }
        return joined(parts);
    }

    void explainUnreached(Progress& p, Flags ever) {
        // missingText reads this set, so it is copied before any message is built.
        reached_ = p.rooms;
        for (const Room& r : map_.rooms) {
            if (r.kind == "title" || r.kind == "credits" || p.rooms.count(r.name)) continue;
            std::vector<std::string> why;
            for (const Room& o : map_.rooms) {
                for (const Exit& e : o.exits) {
                    // A way counts if it leads to r itself or to a room that warps to r, since a
                    // boss-fight copy or a cutscene is entered through the plain room's name.
                    if (e.to != r.name && !(map_.find(e.to) && map_.find(e.to)->warp == r.name)) continue;
                    if (!p.rooms.count(o.name)) continue;
                    // Measured against the flags ever won and not those of one state, so a need
                    // that is met only later in the play-through is not given as a reason.
                    Flags miss = needMask(e.needs) & ~ever;
                    if (miss) why.push_back(o.name + " → " + e.to + " needs " + missingText(miss, r.name));
                    else if (e.to != r.name) why.push_back("the warp of " + e.to + " is never passed");
                }
            }
            if (why.empty()) why.push_back("no way in from any room that is reached");
            p.problems.push_back("cannot reach " + r.name + ": " + joined(why, "; "));
        }
        for (const Room& r : map_.rooms) {
            if (!r.chest || p.items.count(r.chest->item)) continue;
            if (!p.rooms.count(r.name)) p.problems.push_back("cannot reach the " + r.chest->item + " chest: " + r.name + " is out of reach");
            else
                p.problems.push_back("cannot open the " + r.chest->item + " chest in " + r.name + ": it needs " +
                                     missingText(needMask(r.chest->needs) & ~ever, r.name));
        }
        for (const BossRule& b : kBosses)
            if (!p.bosses.count(b.name)) {
                // May be null, and the text below tests that before reading the boss. An arena
                // that is reached but whose boss stays unbeaten must lack something its needs ask
                // for.
                const Room* arena = map_.find(b.arena);
                std::string why = !arena || !p.rooms.count(b.arena) ? "its arena " + std::string(b.arena) + " is out of reach"
                                                                    : "it needs " + missingText(needMask(arena->boss ? arena->boss->needs : std::vector<std::string>{}) & ~ever, "");
                p.problems.push_back("cannot beat the " + std::string(b.name) + ": " + why);
            }
        for (const char* e : {"good", "bad"})
            if (!p.endings.count(e)) p.problems.push_back(std::string("cannot reach the ") + e + " ending");
    }

    // A state from which no ending can be reached any more traps the player.
    void findTraps(Progress& p) {
        // Marks the states that can still get to the credits, by walking the edges backwards from
        // there. One pass over back_ answers the question for all states, where a forward search
        // would have to start anew from each.
        std::vector<char> good(states_.size(), 0);
        std::deque<int> q;
        // With no credits room on the map this is -1, which matches no state, so each state counts
        // as a trap.
        int credits = index_.count(map_.credits) ? index_.at(map_.credits) : -1;
        for (size_t i = 0; i < states_.size(); ++i)
            if (states_[i].room == credits) {
                good[i] = 1;
                q.push_back(int(i));
            }
        while (!q.empty()) {
            int i = q.front();
            q.pop_front();
            for (int b : back_[i])
                if (!good[b]) {
                    good[b] = 1;
                    q.push_back(b);
                }
        }
        // Keeps one state for each room, the one with the lowest number. Since numbers follow the
        // breadth-first order, pathTo then gives a short way in, and a room does not fill the
        // report with one line for each set of winnings.
        std::map<std::string, int> firstBad;
        for (size_t i = 0; i < states_.size(); ++i)
            if (!good[i]) firstBad.try_emplace(map_.rooms[states_[i].room].name, int(i));
        int shown = 0;
        for (auto& [room, i] : firstBad) {
            // Twelve rooms are spelt out and the rest are only counted: with 15 such rooms the
            // last line says that there are 3 more.
            if (++shown > 12) break;
            p.problems.push_back("trap: in " + room + " holding " + flagList(states_[i].flags) +
                                 " there is no way on to an ending (reached by: " + pathTo(i) + ")");
        }
        if (firstBad.size() > 12)
            p.problems.push_back("trap: and " + std::to_string(firstBad.size() - 12) + " more rooms");
    }

    // Walking through a gate must leave a way back on foot, with what the player holds then.
    void findOneWays(Progress& p) {
        // One line for each pair of rooms, whatever the hero holds; without it the same gate would
        // be reported once for each set of flags.
        std::set<std::string> told;
        for (size_t i = 0; i < states_.size(); ++i) {
            const State& s = states_[i];
            const Room& from = map_.rooms[s.room];
            if (!from.playable()) continue;
            for (const Edge& e : edges_[i]) {
                if (e.step != Step::Move) continue;
                const Room& to = map_.rooms[states_[e.to].room];
                if (!to.playable()) continue;  // arenas and story rooms lead on by themselves
                // Asks for a walk back with the flags held when leaving, so nothing won later may
                // be counted on. The "oneway" mark plays no part here: checkMap then asks for no
                // gate back, but a drop must still leave some way round on foot.
                if (walkable(states_[e.to].room, s.flags)[size_t(s.room)]) continue;
                std::string key = from.name + ">" + to.name;
                if (!told.insert(key).second) continue;
                p.problems.push_back("no way back: after " + e.label + " (holding " + flagList(s.flags) +
                                     ") the player cannot walk back to " + from.name);
            }
        }
    }

    // Rooms reached on foot from a room without winning anything; puppet scenes lead back where they began.
    const std::vector<char>& walkable(int room, Flags f) {
        // The answer depends on the room and the flags alone, and many states share both, so it is
        // kept. A reference into a std::map stays valid when more entries are added, which makes
        // it possible to return one.
        auto key = std::make_pair(room, f);
        if (auto it = walkCache_.find(key); it != walkCache_.end()) return it->second;
        std::vector<char> seen(map_.rooms.size(), 0);
        seen[size_t(room)] = 1;
        std::deque<int> q{room};
        while (!q.empty()) {
            int cur = q.front();
            q.pop_front();
            const Room& r = map_.rooms[cur];
            // An arena or a story room can be marked as reached but is not walked through, because
            // leaving it is no step on foot.
            if (!r.playable()) continue;
            for (const Exit& e : r.exits) {
                if (needMask(e.needs) & ~f) continue;
                const Room* t = map_.find(e.to);
                if (!t) continue;
                // Takes a story scene in the way as already watched, since it leads back to the
                // same room, and load then gives the plain room. A boss-fight copy gets no such
                // help: while its boss is unbeaten, load still swaps the room.
                Flags g = f;
                if (const WarpRule* w = t->warp.empty() ? nullptr : warpRule(t->warp); w && map_.find(t->warp) &&
                                                                                     map_.find(t->warp)->kind == "story")
                    g |= bit(w->flag);
                int n = load(e.to, g);
                if (n >= 0 && !seen[size_t(n)]) {
                    seen[size_t(n)] = 1;
                    q.push_back(n);
                }
            }
        }
        return walkCache_[key] = std::move(seen);
    }

    const WorldMap& map_;
    // Room name to position in map_.rooms, the same number that State::room holds.
    std::map<std::string, int> index_;
    std::vector<State> states_;
    std::vector<std::vector<Edge>> edges_;
    // For each state the states that lead to it, with repeats if several steps do; findTraps walks
    // along these.
    std::vector<std::vector<int>> back_;
    // The state each state was first found from, -1 for the start; together with parentLabel_ it
    // gives the text of pathTo.
    std::vector<int> parent_;
    std::vector<std::string> parentLabel_;
    std::unordered_map<State, int, StateHash> seen_;
    std::map<std::pair<int, Flags>, std::vector<char>> walkCache_;
    std::set<std::string> reached_;
};

}  // namespace

Progress solve(const WorldMap& map) { return Solver(map).run(); }

void checkProgression(const WorldMap& map, Report& rep) {
    // Runs whether or not checkMap found faults: the solver skips names it cannot find and needs
    // it does not know. The note is added in any case, so a reader can see how much of the map was
    // walked.
    Progress p = solve(map);
    for (const std::string& s : p.problems) rep.errors.push_back(s);
    rep.notes.push_back(map.label + ": the solver walked " + std::to_string(p.states) + " situations through " +
                        std::to_string(p.rooms.size()) + " rooms; items " + std::to_string(p.items.size()) + "/14, bosses " +
                        std::to_string(p.bosses.size()) + "/5, endings " + std::to_string(p.endings.size()) + "/2");
}

// ---------------------------------------------------------------------------
// Built rooms
// ---------------------------------------------------------------------------
namespace {

const std::set<std::string> kBossBehaviours = {"bossMonkBehavior", "BossSpiderBehavior", "BossDevilcatBehavior",
                                               "BossMasterBehavior", "BossSkullBehavior"};

// Reads a behaviour's field by name through its type information. An unknown field gives a null
// Json, so callers test the type of the value instead of handling a missing field separately.
Json fieldOf(const Behaviour& b, std::string_view name) {
    const FieldInfo* f = b.type().field(name);
    return f ? f->write(b) : Json();
}
// A missing field, a field that is no text and an empty text give the same empty result, which the
// checks report as a gate that leads nowhere or as an unknown name.
std::string textOf(const Behaviour& b, std::string_view name) {
    Json j = fieldOf(b, name);
    return j.is_string() ? j.get<std::string>() : std::string();
}

Vec2 flat(Vec3 p) { return {p.x, p.y}; }

std::string at(Vec2 p) {
    std::ostringstream s;
    s << "(" << std::lround(p.x) << ", " << std::lround(p.y) << ")";
    return s.str();
}

float apart(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Which part of the room a point lies in, on the axis a side speaks of.
bool onSide(const Rect& r, Vec2 p, const std::string& side) {
    // The centre splits the room and y grows upwards. For a room from x 0 to 640 the middle is
    // 320: a gate at 100 is on the left, one at 500 on the right, and one at exactly 320 on
    // neither side. An empty or unknown side is met by any point.
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    if (side == "left") return p.x < cx;
    if (side == "right") return p.x > cx;
    if (side == "top") return p.y > cy;
    if (side == "bottom") return p.y < cy;
    return true;
}
std::string sideOf(const Rect& r, Vec2 p) {
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    return std::string(p.y > cy ? "upper " : "lower ") + (p.x < cx ? "left" : "right");
}

constexpr float kNearSpot = 192;  // units: an entry point "at" a door or statue

}  // namespace

BuiltRoom scanRoom(Engine& engine, const std::string& name) {
    BuiltRoom b;
    b.name = name;
    // The log goes on growing from room to room, so remembering its length here is what keeps the
    // errors of earlier rooms out of this one's list.
    size_t logStart = engine.log().lines().size();
    // The former setting is kept and put back right after the load, so a caller that had silenced
    // the log itself finds it still silent.
    bool quiet = engine.log().quiet;
    engine.log().quiet = true;
    b.loaded = test::openUnwarped(engine, name);
    engine.log().quiet = quiet;
    const auto& lines = engine.log().lines();
    for (size_t i = logStart; i < lines.size(); ++i)
        if (lines[i].find("error") != std::string::npos) b.loadErrors.push_back(lines[i]);
    // A room that failed to load goes back with its errors and nothing else; compareBuilt looks at
    // loaded before it uses any other field.
    if (!b.loaded) return b;
    Scene& scene = engine.scene();
    // The HeroesManager's points are stored as texts that hold an object's path. If the field is
    // no text or the object is not in the scene, the result is empty, and compareBuilt reports
    // that the point is missing.
    auto refPos = [&](const Behaviour& beh, const char* field) -> std::optional<Vec2> {
        Json j = fieldOf(beh, field);
        if (!j.is_string()) return std::nullopt;
        if (GameObject* o = scene.findPath(j.get<std::string>())) return flat(o->position());
        return std::nullopt;
    };
    for (const auto& root : scene.roots()) {
        root->visit([&](GameObject& o) {
            Vec2 pos = flat(o.position());
            if (o.name == "Hero" && !b.hero) b.hero = pos;
            if (o.name == "altposX" && o.activeInHierarchy()) b.altposX = pos;
            if (auto* tg = o.get<TileGrid>(); tg && !tg->rows.empty()) {
                size_t cols = 0;
                for (const std::string& row : tg->rows) cols = std::max(cols, row.size());
                // The room's grid and any small one inside it (water drawn in front): the room is all of them.
                Rect r{pos.x + tg->origin.x, pos.y + tg->origin.y, float(cols) * tg->tileSize, float(tg->rows.size()) * tg->tileSize};
                if (b.hasTiles) {
                    // The far edges of both rectangles are needed before r.x and r.y are lowered,
                    // because the width and height are measured from the new corner. A grid from 0
                    // to 640 joined with one from 200 to 300 stays 0 to 640.
                    float x1 = std::max(b.bounds.x + b.bounds.w, r.x + r.w), y1 = std::max(b.bounds.y + b.bounds.h, r.y + r.h);
                    r.x = std::min(r.x, b.bounds.x);
                    r.y = std::min(r.y, b.bounds.y);
                    r.w = x1 - r.x;
                    r.h = y1 - r.y;
                }
                b.hasTiles = true;
                b.bounds = r;
            }
            // Looked up once for the object, because a gate needs it to tell whether its picture
            // can be seen, and the gate's own behaviour does not say.
            const Behaviour* sprite = o.behaviour("SpriteRenderer");
            for (const auto& beh : o.behaviours()) {
                const std::string& type = beh->type().name;
                // Filled with position and path up front; each branch adds the one text that the
                // map compares and puts it in its list.
                BuiltRoom::Place place{"", pos, o.path()};
                if (type == "LevelDetails") {
                    b.hasDetails = true;
                    b.detailsName = textOf(*beh, "currentSceneName");
                    Json n = fieldOf(*beh, "currentLevelNum");
                    b.detailsNum = n.is_number_integer() ? n.get<int>() : 0;
                } else if (type == "GateBehavior") {
                    place.value = textOf(*beh, "nextLevelName");
                    b.gates.push_back(place);
                    Json color = sprite ? fieldOf(*sprite, "color") : Json();
                    // A picture counts as seen when it has a name and its colour is not fully
                    // transparent. The fourth colour value is the alpha, so [1, 1, 1, 0] hides the
                    // gate, while a colour that is missing or has another shape leaves it visible.
                    bool seen = sprite && !textOf(*sprite, "picture").empty() &&
                                !(color.is_array() && color.size() == 4 && color[3].is_number() && color[3].get<float>() <= 0);
                    // Remembered by object path, the same text as Place::object, so that
                    // compareBuilt can look the gate up if its destination has no file.
                    if (seen && textOf(*beh, "shutPicture").empty()) b.drawnOpen.insert(o.path());
                } else if (type == "ElevatorTriggerBehavior") {
                    place.value = textOf(*beh, "lvl_name");
                    b.elevators.push_back(place);
                } else if (type == "ChestManager") {
                    place.value = textOf(*beh, "name");
                    b.chests.push_back(place);
                } else if (type == "KeyTriggerBehavior") {
                    place.value = textOf(*beh, "key_name");
                    b.locks.push_back(place);
                } else if (type == "WallBehavior") {
                    place.value = textOf(*beh, "name");
                    b.walls.push_back(place);
                } else if (type == "BonefireBehavior") {
                    place.value = textOf(*beh, "name");
                    b.bonfires.push_back(place);
                    b.bonfireWarps[place.value] = textOf(*beh, "warplvlname");
                } else if (type == "SaveGameBehavior") {
                    place.value = textOf(*beh, "save_level");
                    b.statues.push_back(place);
                } else if (type == "BossWarpBehavior") {
                    b.warps.push_back(textOf(*beh, "lvl_name"));
                } else if (type == "bossTrigger") {
                    b.triggers.push_back(textOf(*beh, "scene_name"));
                } else if (kBossBehaviours.count(type)) {
                    b.bossNext.push_back(textOf(*beh, "next_scene"));
                } else if (type == "LightCutsceneBehavior") {
                    b.scriptNext.push_back(textOf(*beh, "next_level"));
                } else if (type == "GateController") {
                    b.gateReturns.push_back(textOf(*beh, "prev_lvl"));
                } else if (type == "ObjectPool") {
                    // The object's name has to match as well as the behaviour, and once one has
                    // been found a later pool under another name does not undo it.
                    b.hasPool = b.hasPool || o.name == "ObjectPool";
                } else if (type == "HeroesManager") {
                    b.hasManager = true;
                    Json ml = fieldOf(*beh, "manualLeft");
                    b.manualLeft = ml.is_boolean() && ml.get<bool>();
                    b.positive = refPos(*beh, "positive");
                    b.negative = refPos(*beh, "negative");
                } else if (type == "MineralBlockBehavior") {
                    // Blocks with one hit point or less are counted for the whip and the others
                    // for the fire gem. A block without a readable number falls into the second
                    // group.
                    Json l = fieldOf(*beh, "lifes");
                    if (l.is_number_integer() && l.get<int>() <= 1) ++b.whipBlocks;
                    else ++b.gemBlocks;
                }
                // Translates the behaviour's type back to the map's own word, "laserBeamBehavior"
                // to "laser" for instance. The result is a set, so three bats in a room are
                // recorded as one kind.
                for (auto& [kind, behaviour] : kKinds)
                    if (type == behaviour) b.kinds.insert(kind);
            }
        });
    }
    return b;
}

std::map<std::string, BuiltRoom> scanAllRooms(Engine& engine) {
    std::map<std::string, BuiltRoom> out;
    // Opens the rooms one after another in the same engine, so the scene that was open before the
    // call is not kept.
    for (const std::string& name : engine.rooms().roomNames()) {
        out[name] = scanRoom(engine, name);
    }
    return out;
}

void compareBuilt(const WorldMap& map, const std::map<std::string, BuiltRoom>& built, Report& rep) {
    // Worked out for the whole map once, since the ways into a room are stored with the rooms they
    // come from. It is not const because the lookup by room further down may create an empty list.
    auto arrivals = staticArrivals(map);
    auto file = [](const std::string& n) { return "rooms/" + n + ".json"; };
    auto isBuilt = [&](const std::string& n) { return built.count(n) > 0; };

    for (const Room& r : map.rooms)
        if (!isBuilt(r.name) && r.kind != "title" && r.kind != "credits")
            rep.placeholders.push_back(r.name + " (" + (r.title.empty() ? r.kind : r.title) + ", " + r.area + ")");
        else if (!isBuilt(r.name))
            rep.placeholders.push_back(r.name + " (" + r.title + ", title rooms)");

    for (auto& [name, b] : built) {
        // Comes before the lookup, because a test room that is not on the map would otherwise be
        // an error.
        if (map.testRooms.count(name)) continue;
        const std::string f = file(name);
        auto err = [&](const std::string& msg) { rep.errors.push_back(f + ": " + msg); };
        auto pend = [&](const std::string& msg) { rep.pending.push_back(f + ": " + msg); };
        const Room* r = map.find(name);
        if (!r) {
            err("this room is not on the map (" + map.label + ")");
            continue;
        }
        // Nothing else in b is filled after a refused load, so going on would report a whole
        // room's worth of missing things in place of the one cause.
        if (!b.loaded) {
            err("the room loader refused it: " + joined(b.loadErrors, "; "));
            continue;
        }
        // A reference the loader could not resolve leaves a behaviour without
        // what it works with: the room loads, but something in it is dead.
        for (size_t i = 0; i < b.loadErrors.size() && i < 3; ++i) err("while loading: " + b.loadErrors[i]);

        // What the behaviours of a room with the hero rely on.
        if (b.hero && !b.hasPool)
            err("the hero plays here but there is no \"ObjectPool\": the fire gem would cast nothing, and nothing struck "
                "here would bleed, burst or break into chips");

        // Name and number.
        if (!b.hasDetails) {
            if (r->kind != "title" && r->kind != "credits") err("no LevelDetails: the room has no name and number");
        } else {
            if (b.detailsName != r->name) err("LevelDetails.currentSceneName is \"" + b.detailsName + "\", the map says \"" + r->name + "\"");
            if (b.detailsNum != r->num)
                err("LevelDetails.currentLevelNum is " + std::to_string(b.detailsNum) + ", the map numbers it " + std::to_string(r->num));
        }

        // Gates and elevators.
        auto checkWays = [&](const std::vector<BuiltRoom::Place>& ways, const std::string& kind, const char* what) {
            // Goes in both directions: first each built way must be on the map, then each way on
            // the map must be built. What contradicts the map is an error; what is merely absent
            // is pending, since the room may still be in work.
            for (const BuiltRoom::Place& g : ways) {
                if (g.value.empty()) {
                    err(std::string(what) + " " + g.object + " leads nowhere: the screen would stay dark and the hero held");
                    continue;
                }
                const Room* t = map.find(g.value);
                if (!t) {
                    err(std::string(what) + " " + g.object + " leads to " + g.value + ", which is not on the map");
                    continue;
                }
                // These rooms have no exits on the map; their ways are listed by name in
                // "leadsTo", with no side or number to check.
                if (r->kind == "title" || r->kind == "credits") {
                    if (std::find(r->leadsTo.begin(), r->leadsTo.end(), g.value) == r->leadsTo.end())
                        err(std::string(what) + " " + g.object + " leads to " + g.value + ", but the map has this room lead only to " +
                            joined(r->leadsTo));
                    continue;
                }
                if (r->kind == "story" && kind == "gate") {
                    // A stand-in story room may skip ahead along its own chain.
                    std::string cur = r->next;
                    bool onChain = false;
                    // Follows the story from room to room until it leaves the story rooms, finds
                    // no next room or has made eight steps; the limit keeps a map that goes round
                    // in a circle from looping for ever. A gate that skips ahead is pending, one
                    // that leaves the chain is an error.
                    for (int k = 0; k < 8 && !cur.empty(); ++k) {
                        if (cur == g.value) onChain = true;
                        const Room* c = map.find(cur);
                        cur = c && c->kind == "story" ? c->next : std::string();
                    }
                    if (onChain && g.value != r->next)
                        pend("stands in for the story: " + g.object + " leads straight to " + g.value + ", the map goes on to " + r->next);
                    else if (!onChain)
                        err(std::string(what) + " " + g.object + " leads to " + g.value + ", but the story goes on to " + r->next);
                    continue;
                }
                // Both destination and kind must match, so a lift built where the map has a gate
                // to the same room is reported.
                const Exit* ex = nullptr;
                for (const Exit& e : r->exits)
                    if (e.to == g.value && e.kind == kind) ex = &e;
                if (!ex) {
                    std::vector<std::string> ways2;
                    for (const Exit& e : r->exits)
                        if (e.kind == kind) ways2.push_back(e.to);
                    err(std::string(what) + " " + g.object + " leads to " + g.value + ", which the map does not give this room (it gives: " +
                        (ways2.empty() ? std::string("none") : joined(ways2)) + ")");
                    continue;
                }
                // Needs a tile grid, because the bounds are made from it; without one there is no
                // middle to measure from.
                if (kind == "gate" && b.hasTiles && !onSide(b.bounds, g.pos, ex->side))
                    err(std::string(what) + " " + g.object + " to " + g.value + " stands at " + at(g.pos) + ", in the " +
                        sideOf(b.bounds, g.pos) + " of the room, but the map puts it on the " + ex->side + " side");
                if (!isBuilt(g.value) && kind == "gate") {
                    // The gate stays shut in play until the room exists; it must look shut too.
                    rep.shut.push_back(f + ": " + g.object + " to " + g.value);
                    // Compared by object and not by destination, so of two gates to the same
                    // unbuilt room only the one that still shows its arch is an error.
                    if (b.drawnOpen.count(g.object))
                        err("gate " + g.object + " to " + g.value + " stays shut while that room has no file, but still draws an open "
                            "arch: give its GateBehavior a shutPicture (the Gate prefab has one) or hide its picture");
                } else if (!isBuilt(g.value)) {
                    pend(std::string(what) + " to " + g.value + ": that room has no file yet");
                }
            }
            for (const Exit& e : r->exits) {
                if (e.kind != kind) continue;
                bool has = false;
                for (const BuiltRoom::Place& g : ways)
                    if (g.value == e.to) has = true;
                if (!has)
                    pend("the map's " + std::string(what) + " to " + e.to + (e.side.empty() ? "" : " (" + e.side + " side)") +
                         (e.needs.empty() ? "" : ", needing " + joined(e.needs)) + " is not built yet");
            }
        };
        checkWays(b.gates, "gate", "gate");
        checkWays(b.elevators, "elevator", "elevator");
        if (r->kind == "story" && b.gates.empty() && b.scriptNext.empty() && !b.loaded) pend("leads nowhere yet");

        // What stands in it.
        auto compareNames = [&](const std::vector<BuiltRoom::Place>& got, std::vector<std::string> want, const char* what) {
            for (const BuiltRoom::Place& p : got) {
                // Each match is struck off the list, so amounts are compared too. Two green locks
                // built where the map has one leave nothing for the second to match, and it
                // becomes an error; one built where the map has two leaves one pending.
                auto it = std::find(want.begin(), want.end(), p.value);
                if (it == want.end()) err(std::string(what) + " \"" + p.value + "\" (" + p.object + ") is not on the map of this room");
                else want.erase(it);
            }
            for (const std::string& w : want) pend(std::string(what) + " \"" + w + "\" is not built yet");
        };
        if (b.chests.size() > 1) err("more than one chest: the chest is found by the name \"Chest\", so only one can open");
        compareNames(b.chests, r->chest ? std::vector<std::string>{r->chest->item} : std::vector<std::string>{}, "chest");
        compareNames(b.locks, r->locks, "lock");
        compareNames(b.walls, r->walls, "wall");
        compareNames(b.bonfires, r->bonfire ? std::vector<std::string>{r->bonfire->name} : std::vector<std::string>{}, "bonfire");
        if (r->bonfire)
            if (auto w = b.bonfireWarps.find(r->bonfire->name); w != b.bonfireWarps.end() && w->second != r->bonfire->warp)
                err("bonfire " + r->bonfire->name + " warps to \"" + w->second + "\", the map says " + r->bonfire->warp);
        for (const BuiltRoom::Place& s : b.statues) {
            if (!r->statue) err("a save statue (" + s.object + ") the map does not have");
            else if (s.value != r->name) err("the statue saves \"" + s.value + "\": a continue would resume there, not here");
            if (b.hero && apart(*b.hero, s.pos) > kNearSpot)
                err("after a continue the hero starts at " + at(*b.hero) + ", " + std::to_string(std::lround(apart(*b.hero, s.pos))) +
                    " units from the statue at " + at(s.pos));
        }
        if (r->statue && b.statues.empty()) pend("the save statue is not built yet");
        // Back from a bonfire's gate scene the hero stands where the room data put him.
        if (!r->statue && b.hero)
            for (const BuiltRoom::Place& f2 : b.bonfires)
                if (apart(*b.hero, f2.pos) > kNearSpot)
                    err("back from the bonfire's warp the hero starts at " + at(*b.hero) + ", " +
                        std::to_string(std::lround(apart(*b.hero, f2.pos))) + " units from the bonfire at " + at(f2.pos));
        // For things of which a room has at most one. Anything built must equal the map's text, so
        // with an empty want any find is an error; if the map wants something and nothing is
        // there, it is only pending.
        auto compareOne = [&](const std::vector<std::string>& got, const std::string& want, const char* what) {
            for (const std::string& g : got)
                if (g != want) err(std::string(what) + " \"" + g + "\", the map says \"" + want + "\"");
            if (!want.empty() && got.empty()) pend(std::string(what) + " \"" + want + "\" is not built yet");
        };
        compareOne(b.warps, r->warp, "warp to");
        compareOne(b.triggers, r->boss ? r->boss->trigger : std::string(), "arena trigger");
        compareOne(b.bossNext, r->boss ? r->boss->next : std::string(), "the boss's next room");
        // A next room is expected only in rooms with a known scripted scene. Other story rooms
        // pass an empty text and go on by other means.
        compareOne(b.scriptNext, kScripts.count(r->name) ? r->next : std::string(), "the scripted scene's next room");
        compareOne(b.gateReturns, r->returnsTo, "the gate scene's way back");
        if (r->playable()) {
            if (!b.hasManager) err("no HeroesManager: the hero would not be placed at any entry point");
            if (b.hasManager && b.manualLeft != r->manualLeft)
                err(std::string("HeroesManager.manualLeft is ") + (b.manualLeft ? "set" : "clear") + ", the map has it " +
                    (r->manualLeft ? "set" : "clear"));
        }

        // Entry points for every way in.
        if (r->playable() && b.hasManager) {
            // Two ways from the same room can lead to the same entry point, and one message about
            // that point is enough.
            std::set<std::string> told;
            for (const Arrival& a : arrivals[r->name]) {
                // Here the room data places the hero, so there is no entry point to look for.
                if (a.entry == Entry::Stay) continue;
                // Is the way in already built on the other side?
                bool sourceBuilt = false;
                // Looks for a gate or lift in the neighbouring room that leads here, either by
                // this room's name or by the name of a room that warps here. The second case is
                // how a boss-fight variant is entered.
                if (auto it = built.find(a.from); it != built.end()) {
                    for (const BuiltRoom::Place& g : it->second.gates)
                        if (g.value == r->name || (map.find(g.value) && map.find(g.value)->warp == r->name)) sourceBuilt = true;
                    for (const BuiltRoom::Place& g : it->second.elevators)
                        if (g.value == r->name || (map.find(g.value) && map.find(g.value)->warp == r->name)) sourceBuilt = true;
                }
                std::optional<Vec2> spot = a.entry == Entry::Positive ? b.positive
                                         : a.entry == Entry::Negative ? b.negative
                                                                      : b.altposX;
                std::string label = "entered from " + a.from + " at `" + entryName(a.entry) + "`";
                // A missing point is an error once a built gate leads to it, because the hero can
                // then really arrive that way. Until then it is pending.
                if (!spot) {
                    std::string msg = label + (a.entry == Entry::AltposX ? ", but there is no active object \"altposX\""
                                                                         : ", but HeroesManager has no such point");
                    if (told.insert(msg).second) (sourceBuilt ? rep.errors : rep.pending).push_back(f + ": " + msg);
                    continue;
                }
                // The position is judged only when the way in exists and the room's bounds are
                // known.
                if (!sourceBuilt || !b.hasTiles) continue;
                // Coming from the higher number the hero should stand on the right, and from above
                // at the top. `negative` belongs on the left, or on the right in a turned-round
                // room, and since the way up from below uses the same point it is held to the same
                // side.
                const char* want = a.entry == Entry::Positive ? "right"
                                 : a.entry == Entry::Negative ? (r->manualLeft ? "right" : "left")
                                                              : "top";
                if (!onSide(b.bounds, *spot, want) && told.insert(label).second)
                    err(label + ": the point " + at(*spot) + " lies in the " + sideOf(b.bounds, *spot) + " of the room, not on the " + want + " side");
            }
            // One spot for the left door and the way up from below.
            if (!r->sharedNegative.empty() && b.negative) {
                // d is -1 for the gate to the room on the left and -10 for the one below, the two
                // directions that share `negative`. In room 20 these are the gates to 19 and 10,
                // and each must lie within kNearSpot of the point.
                for (const BuiltRoom::Place& g : b.gates) {
                    const Room* t = map.find(g.value);
                    if (!t) continue;
                    int d = t->num - r->num;
                    if ((d == -1 || d == -10) && apart(*b.negative, g.pos) > kNearSpot)
                        err("`negative` at " + at(*b.negative) + " serves the ways in from the left and from below, but the gate to " +
                            g.value + " is " + std::to_string(std::lround(apart(*b.negative, g.pos))) + " units away");
                }
            }
        }

        // Enemies and traps, and blocks: what the map lists and what stands there.
        std::multiset<std::string> want(r->enemies.begin(), r->enemies.end());
        want.insert(r->traps.begin(), r->traps.end());
        // Compared as sets of kinds, so the map may list a bat twice while the room has five. A
        // difference is pending and not an error, whichever side has more.
        std::set<std::string> wantKinds(want.begin(), want.end()), gotKinds(b.kinds.begin(), b.kinds.end());
        if (wantKinds != gotKinds && (!gotKinds.empty() || !wantKinds.empty()))
            rep.pending.push_back(f + ": enemies and traps: the map lists " +
                                  (wantKinds.empty() ? std::string("none") : joined({wantKinds.begin(), wantKinds.end()})) +
                                  ", the room has " + (gotKinds.empty() ? std::string("none") : joined({gotKinds.begin(), gotKinds.end()})));
        // Gathered from the exits, and for the gem from the chest as well, since a block may close
        // off a chest inside the room.
        bool wantWhip = false, wantGem = false;
        for (const Exit& e : r->exits) {
            if (std::find(e.needs.begin(), e.needs.end(), "whip") != e.needs.end()) wantWhip = true;
            if (std::find(e.needs.begin(), e.needs.end(), "fire_gem") != e.needs.end()) wantGem = true;
        }
        if (r->chest && std::find(r->chest->needs.begin(), r->chest->needs.end(), "fire_gem") != r->chest->needs.end()) wantGem = true;
        // A block may stand in the room on the other side of the way.
        auto blockBeyond = [&](const char* need, int BuiltRoom::*count) {
            // The pointer to member picks the counter, so the same search serves whip and gem
            // blocks. Only rooms behind an exit with that need are looked at, and a neighbour that
            // is not built counts as having no block.
            for (const Exit& e : r->exits)
                if (std::find(e.needs.begin(), e.needs.end(), need) != e.needs.end())
                    if (auto it = built.find(e.to); it != built.end() && it->second.*count > 0) return true;
            return false;
        };
        if (wantWhip && b.whipBlocks == 0 && !blockBeyond("whip", &BuiltRoom::whipBlocks))
            pend("a cracked block (one hit point) the whip breaks is not built yet");
        if (wantGem && b.gemBlocks == 0 && !blockBeyond("fire_gem", &BuiltRoom::gemBlocks))
            pend("a breakable block for the fire gem is not built yet");
    }
}

// The passes do not read each other's results, so the order decides only how the lines stand in
// the report: rules of the map first, then the play-through, then the built rooms.
Report checkAll(const WorldMap& map, const std::map<std::string, BuiltRoom>& built) {
    Report rep;
    checkMap(map, rep);
    checkProgression(map, rep);
    compareBuilt(map, built, rep);
    return rep;
}

}  // namespace ew::worldmap
