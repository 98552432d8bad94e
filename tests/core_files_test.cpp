// Files from outside the game (rooms and prefabs we write by hand, players'
// saves, settings and bindings, the art's descriptions and pictures) and the
// command line: each broken or hostile input is refused with a message that
// names the file and the place, and never crashes the game. One table of
// inputs per reader; each input is also a seed of that reader's fuzzer.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/room_library.h"
#include "platform/headless/harness.h"
#include "platform/render/animator.h"
#include "platform/render/pictures.h"
#include "platform/services.h"
#include "platform/settings/settings.h"
#include "temp_folder.h"

using namespace ew;
using test::TempFolder;

namespace {

// Matches a plain substring, case and spaces included, so the messages expected below are exact
// fragments and not patterns.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Looks for the part inside one line at a time. Two calls in a row may be satisfied by two
// different lines, so they don't prove that the file name and the reason stand together.
bool logHas(Engine& e, const std::string& part) {
    for (auto& l : e.log().lines())
        if (has(l, part)) return true;
    return false;
}

// Repeats the opening text, puts the inner text in the middle and closes as many times:
// nested("[", "]", 2) gives [[1]]. The result is well formed at any depth if the pieces are, so a
// refusal is about the depth and not about a missing bracket.
std::string nested(const char* open, const char* close, int depth, const std::string& inner = "1") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// One row of a table of bad inputs. The text is an owned string because some rows are built at run
// time; "what" only labels a failed check.
struct Refusal {
    const char* what;
    std::string text;
    std::string message;  // part of the logged message
};

}  // namespace

// ---- Rooms, against the game's own behaviours and prefabs ----

TEST(RoomFiles, BrokenAndHostileRoomsAreRefusedWithTheFieldNamed) {
    Harness h{Harness::Options{"", "", 1}, game::registerGameTypes};
    // The checks below still read the messages through lines(), so quiet must not keep them from
    // being recorded.
    h.engine().log().quiet = true;
    // 9,999 rows of one tile and a last row of 10,000. The text holds just 19,999 tiles, below the
    // limit of 250,000, but the grid is as wide as its longest row: 10,000 x 10,000 is 100,000,000
    // cells. The limit has to be checked on rows times width, before the grid is made.
    std::string tiles10k = R"({"tiles": {"legend": {"#": {"solid": true}, ".": {}}, "rows": [)";
    for (int r = 0; r < 9999; ++r) tiles10k += "\"#\",";
    tiles10k += "\"";
    tiles10k.append(10000, '#');
    tiles10k += "\"]}}";
    // The column in the nesting case can be worked out. The room's opening is 13 characters and
    // opens 2 levels; each child adds 27 characters and 2 levels. After 31 children that is 64
    // levels and 13 + 31 * 27 = 850 characters, so the 65th level opens at column 851. Changing
    // the spacing of those strings moves the number.
    const Refusal cases[] = {
        // An unknown key on a prefab instance once freed the object while its references were still queued.
        {"unknown key on a prefab instance", R"({"objects": [{"prefab": "Hero", "bogus": 1}]})", R"(unknown key "bogus")"},
        {"position of 1e39", R"({"objects": [{"name": "far", "position": [1e39, 0]}]})",
         R"(object "far": position: 1e+39 is beyond the range)"},
        {"collider of 1e30", R"({"objects": [{"name": "box", "behaviours": [{"type": "Rigidbody2D"},
            {"type": "BoxCollider2D", "size": [1e30, 1e30]}]}]})", R"(object "box": BoxCollider2D.size: 1e+30 is beyond)"},
        {"tile size of 1e30", R"({"tiles": {"size": 1e30, "legend": {"#": {"solid": true}}, "rows": ["##"]}})",
         R"(object "tiles": 1e+30 is beyond)"},
        {"tile size of 2000", R"({"tiles": {"size": 2000, "legend": {"#": {"solid": true}}, "rows": ["##"]}})",
         "size: must be above 0 and at most 1024"},
        {"whole number of 2147483648", R"({"objects": [{"name": "v", "behaviours": [{"type": "HeroVariables", "hearts": 2147483648}]}]})",
         "HeroVariables.hearts: 2147483648 is beyond the range of whole numbers here (-1000000 to 1000000)"},
        {"gravity of 1e39", R"({"gravity": [0, -1e39]})", "gravity: -1e+39 is beyond"},
        {"children 7,000 deep", R"({"objects": [)" + nested(R"({"name": "c", "children": [)", "]}", 7000, R"({"name": "c"})") + "]}",
         "fuzz.json: line 1, column 851: nested deeper than 64"},
        {"a tile grid of 10,000 x 10,000", tiles10k, "10000 rows of up to 10000 tiles is more than 250000 tiles"},
    };
    for (const auto& c : cases) {
        // Without this, a message left by the previous case could satisfy the checks of this one,
        // since each case logs the same file name.
        h.engine().log().clear();
        h.engine().rooms().loadFromText("fuzz.json", c.text, h.engine());
        h.step(3);  // the room runs: nothing dangles, nothing reaches the physics out of range
        EXPECT_TRUE(logHas(h.engine(), "fuzz.json")) << c.what;
        EXPECT_TRUE(logHas(h.engine(), c.message)) << c.what << ": " << h.engine().log().lines().front();
        // Some cases may leave objects behind, and the next one has to start from an empty scene.
        h.engine().scene().clearAll();
    }
}

namespace {

// A behaviour with a list of references and a prefab field, for the loader's queued references.
class Lister : public Behaviour {
public:
    // The strings are the keys that the JSON uses for these members, both in a prefab's behaviours
    // and in an instance's "fields".
    static void declare(TypeBuilder<Lister>& t) { t.field("items", &Lister::items).field("spawn", &Lister::spawn); }
    std::vector<ObjectRef> items;
    PrefabRef spawn;
};

// Writes a small set of rooms and prefabs to a temporary folder. The folder is a member, so the
// files last as long as this object, which therefore has to outlive the harness that reads them.
struct OwnData {
    TempFolder dir{"own_rooms"};
    OwnData() {
        dir.write("rooms/prefabs/Holder.json", R"({"name": "h", "behaviours": [{"type": "Lister", "items": ["a"]}],
            "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}]})");
        // Ten copies of itself in each: ten to the eighth objects before the nesting limit.
        std::string self = R"({"name": "s", "children": [)";
        // The separator is left out before the first copy only, which keeps the array valid JSON.
        for (int i = 0; i < 10; ++i) self += std::string(i ? ", " : "") + R"({"prefab": "Self"})";
        dir.write("rooms/prefabs/Self.json", self + "]}");
        // This prefab refers to itself through a field and not through its children, so it takes a
        // different path to endless growth than Self does.
        dir.write("rooms/prefabs/Spawner.json", R"({"name": "sp", "behaviours": [{"type": "Lister", "spawn": "Spawner"}]})");
        dir.write("rooms/selfish.json", R"({"objects": [{"prefab": "Self"}]})");
        dir.write("rooms/spawning.json", R"({"objects": [{"prefab": "Spawner"}]})");
        // The prefab's own list has one item and this one has eight, with names repeated, so a
        // list that was merged or left alone would show in its size.
        dir.write("rooms/holding.json", R"({"objects": [{"prefab": "Holder", "name": "one",
            "fields": {"Lister": {"items": ["a", "b", "c", "a", "b", "c", "a", "b"]}}}]})");
    }
};

}  // namespace

TEST(RoomFiles, PrefabsThatGrowWithoutEndAreRefusedAndOverriddenListsPointIntoTheInstance) {
    OwnData data;
    // Registers Lister and none of the game's types, so the prefabs above can use no other
    // behaviour from here.
    Harness own{Harness::Options{data.dir.path(), "", 1}, [](Registry& r) { r.add<Lister>("Lister"); }};
    own.engine().log().quiet = true;

    // Each generation is ten times the last: 1 + 10 + 100 + 1,000 + 10,000 + 100,000 makes 111,111
    // objects in six generations, so the limit on the count is what stops this room.
    EXPECT_FALSE(own.loadRoom("selfish"));
    EXPECT_TRUE(logHas(own.engine(), "rooms/selfish.json: "));
    EXPECT_TRUE(logHas(own.engine(), "more than 20000 objects"));
    // A refused room must leave nothing half built in the scene.
    EXPECT_TRUE(own.engine().scene().roots().empty());

    // A prefab whose field names itself builds its template a few levels deep, then stops.
    EXPECT_TRUE(own.loadRoom("spawning"));
    EXPECT_TRUE(logHas(own.engine(), "prefabs named by prefabs go too deep"));

    // The instance's list replaces the prefab's whole; each item points into the instance.
    ASSERT_TRUE(own.loadRoom("holding"));
    own.step(2);
    GameObject* one = own.engine().scene().find("one");
    ASSERT_NE(one, nullptr);
    const auto& items = one->get<Lister>()->items;
    // Stops here on a wrong size, because the loop below would pass without checking anything if
    // the list were empty.
    ASSERT_EQ(items.size(), 8u);
    // The expected child follows i % 3 through a, b, c: item 7 gives 7 % 3 = 1, which is "b".
    // Pointers are compared, so an object of the same name elsewhere, such as in the prefab's
    // template, would not do.
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].get(), one->findPath(std::string(1, char('a' + i % 3)))) << i;
}

// ---- The other files the game reads ----

TEST(DataFiles, SettingsBindingsAndAchievementsRefuseBrokenFilesByName) {
    TempFolder dir("data_files");
    // Each bracket is one character and one level, so the 65th level opens at column 65.
    const std::pair<std::string, std::string> settingsCases[] = {
        {nested("[", "]", 300000), "line 1, column 65: nested deeper than 64"},  // overflowed the stack
        {R"({"introVideo": 1e400})", "not valid JSON"},                         // escaped the reader as an exception
        {"[1]", "expected an object"},
    };
    for (const auto& [text, message] : settingsCases) {
        dir.write("settings.json", text);
        Settings s;
        std::vector<std::string> problems;
        EXPECT_FALSE(s.merge(dir.file("settings.json"), problems));
        // One broken file gives one problem, and the checks below index the first.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_TRUE(has(problems[0], dir.file("settings.json") + ": ")) << problems[0];
        EXPECT_TRUE(has(problems[0], message)) << problems[0];
    }

    const std::pair<std::string, std::string> bindingsCases[] = {
        {R"({"buttons": )" + nested(R"({"a": )", "}", 100) + "}", "nested deeper than 64"},
        {R"({"axes": {"Horizontal": {"deadZone": 1e39}}})", "axes.Horizontal.deadZone"},
    };
    for (const auto& [text, message] : bindingsCases) {
        dir.write("bindings.json", text);
        std::string error;
        // The callback accepts whatever string it is given, so it gives no reason for a refusal;
        // that has to come from the file's contents.
        EXPECT_FALSE(loadBindings(dir.file("bindings.json"), error, [](const std::string&) { return true; }));
        EXPECT_TRUE(has(error, dir.file("bindings.json"))) << error;
        EXPECT_TRUE(has(error, message)) << error;
    }

    // The outer object is level 1 and its opening takes 13 characters. 63 brackets then reach
    // level 64 at column 76, and the next one, at column 77, is too deep.
    dir.write("achievements.json", R"({"unlocked": )" + nested("[", "]", 100000) + "}");
    // There is no failure to return here: the object is made anyway, reports the trouble through
    // problem() and starts with nothing unlocked.
    auto a = makeLocalAchievements(dir.file("achievements.json"));
    EXPECT_TRUE(has(a->problem(), dir.file("achievements.json") + ": line 1, column 77: nested deeper than 64"))
        << a->problem();
    EXPECT_TRUE(a->unlocked().empty());
}

TEST(DataFiles, AnimationsSheetsAtlasesAndPicturesRefuseNumbersOutOfRange) {
    // The numbers sit just past what narrower types hold. 2147483648 is one more than the largest
    // signed 32-bit integer and 1e39 is beyond a float. 4294967297 is 2^32 + 1: cut to 32 bits it
    // becomes 1, a valid frame of that clip, so the range must be checked before any conversion.
    const std::pair<const char*, const char*> animations[] = {
        {R"({"sheet": "s.json", "clips": {"a": {"frames": [0, 2147483648]}}})", "clips.a.frames: expected frame numbers"},
        {R"({"sheet": "s.json", "clips": {"a": {"frames": [0, 1], "fps": 1e39}}})", "clips.a.fps: expected a positive number"},
        {R"({"sheet": "s.json", "clips": {"a": {"frames": [0, 1], "events": [{"frame": 4294967297, "call": "x"}]}}})",
         "clips.a.events[0]"},
        {R"({"sheet": "s.json", "clips": {"a": {"frames": [0]}}, "states": {"99999999999": "a"}})",
         "states: \"99999999999\" is not a whole number"},
    };
    // The reader gets its text directly; the path is just a name to put in front of the message,
    // and no such file exists.
    for (auto [text, message] : animations) {
        std::string error;
        EXPECT_FALSE(parseAnimSet(text, "art/x.anim.json", error)) << text;
        EXPECT_TRUE(has(error, std::string("art/x.anim.json: ") + message)) << error;
    }

    TempFolder dir("pictures");
    dir.write("art/f.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"/>)");
    dir.write("art/wide.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1e39" height="32"/>)");
    // A PNG header claiming 2147483647 x 2147483647 pixels.
    dir.write("art/huge.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\x7f\xff\xff\xff\x7f\xff\xff\xff\x08\x06\0\0\0", 29));
    // A width of 1e-30 is above zero, so a check for positive numbers would let it through, yet a
    // picture 64 pixels wide would hold 6.4e31 such frames side by side.
    const std::pair<const char*, const char*> sheets[] = {
        {R"({"image": "f.svg", "frameWidth": 1e30, "frameHeight": 16})", "frameWidth: 1e+30 is beyond"},
        {R"({"image": "f.svg", "frameWidth": 1e-30, "frameHeight": 1e-30})", "must be at least 1"},
        {R"({"image": "f.svg", "frameWidth": 16, "frameHeight": 16, "columns": 2147483648})", "columns: 2147483648 is beyond"},
        {R"({"image": "wide.svg", "frameWidth": 16, "frameHeight": 16})", "art/wide.svg: SVG without width and height"},
        {R"({"image": "huge.png", "frameWidth": 16, "frameHeight": 16})", "art/huge.png: not a PNG image of at most 16384"},
    };
    // Builds a new library for each call, so a description that was just rewritten is read afresh
    // and the log holds the messages of this one lookup. A failed ASSERT leaves only the lambda,
    // and the caller's loop goes on to its next case.
    auto refused = [&](const std::string& picture, const std::string& message) {
        Log log;
        log.quiet = true;
        PictureLibrary lib(dir.path(), &log);
        EXPECT_EQ(lib.find(picture), nullptr) << picture;
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(has(log.lines()[0], message)) << log.lines()[0];
    };
    for (auto [text, message] : sheets) {
        dir.write("art/f.sheet.json", text);
        refused("art/f.sheet.json#0", message);
    }
    const std::pair<const char*, const char*> atlases[] = {
        {R"({"image": "f.svg", "unitsPerPixel": "x", "regions": {"wall": [0, 0, 16, 16]}})",  // threw out of the reader
         "art/f.atlas.json: unitsPerPixel: expected a number"},
        {R"({"image": "f.svg", "regions": {"wall": [0, 0, 1e39, 16]}})", "regions.wall: expected [x, y, w, h]: 1e+39"},
        {R"({"image": "f.svg", "regions": {"wall": {"rect": [0, 0, 8, 8], "pivot": [1e39, 0]}}})", "regions.wall.pivot"},
    };
    // The request names the picture and a region, but the message must name the atlas file beside
    // it, because the mistake is there.
    for (auto [text, message] : atlases) {
        dir.write("art/f.atlas.json", text);
        refused("art/f.svg#wall", message);
    }
}

// ---- The save ----

TEST(SaveFile, AValueOfTheWrongTypeIsDamageKeptAsideBeforeTheFirstRoom) {
    TempFolder dir("save_types");
    const std::pair<const char*, const char*> cases[] = {
        {R"({"roomname": "scene_2", "roomId": "three"})", R"(key "roomId": expected a whole number, found text)"},
        {R"({"roomname": 2, "roomId": 3})", R"(key "roomname": expected text, found a number)"},
        {R"({"whipActive": "1"})", R"(key "whipActive": expected a whole number, found text)"},
    };
    // A new harness for each case, since the save is read from the path in its options. In the
    // second case roomId itself is fine and only roomname is wrong, yet roomId must be absent too:
    // one bad value rejects the whole save.
    for (auto [text, message] : cases) {
        dir.write("save.json", text);
        Harness h{Harness::Options{"", dir.file("save.json"), 1}, game::registerGameTypes};
        h.engine().log().quiet = true;
        ASSERT_TRUE(h.loadRoom("scene_2"));
        EXPECT_TRUE(logHas(h.engine(), dir.file("save.json") + ": " + message)) << text;
        EXPECT_TRUE(logHas(h.engine(), "kept it as " + dir.file("save.json.damaged"))) << text;
        EXPECT_FALSE(h.engine().prefs().hasKey("roomId")) << text;  // never read as 0
        // The copy kept aside must match the player's file byte for byte, so that nothing is lost
        // by the refusal.
        EXPECT_EQ(dir.read("save.json.damaged"), text);
        // Cleared so that the next case can't pass on this one's copy.
        std::filesystem::remove_all(dir.file("save.json.damaged"));
    }
    // A save that fits its format is read as it is.
    dir.write("save.json", R"({"roomname": "scene_2", "roomId": 3, "unknownKey": "kept"})");
    Harness h{Harness::Options{"", dir.file("save.json"), 1}, game::registerGameTypes};
    ASSERT_TRUE(h.loadRoom("scene_2"));
    EXPECT_EQ(h.engine().prefs().getString("roomname"), "scene_2");
    EXPECT_FALSE(std::filesystem::exists(dir.file("save.json.damaged")));
}

TEST(SaveFile, AFailedSaveIsLoggedOnceAndTheLastGoodSaveStays) {
    TempFolder dir("save_fails");
    dir.write("save.json", R"({"roomname": "scene_1"})");
    // A directory of that name can't be opened as a file for writing, whatever the permissions, so
    // the save fails at its temporary file, before save.json is touched.
    std::filesystem::create_directory(dir.file("save.json.tmp"));  // nothing can be written (even as root)
    Harness h{Harness::Options{"", dir.file("save.json"), 1}};
    h.engine().log().quiet = true;
    h.engine().prefs().setString("roomname", "scene_9");
    // Steps the game while saving is impossible, then asks for a save outright. However many
    // attempts that makes, the count below allows one message.
    h.step(3);
    EXPECT_FALSE(h.engine().savePrefs());
    int said = 0;
    for (auto& l : h.engine().log().lines()) said += has(l, "the game could not be saved: " + dir.file("save.json"));
    EXPECT_EQ(said, 1);
    EXPECT_EQ(dir.read("save.json"), R"({"roomname": "scene_1"})");
    std::filesystem::remove(dir.file("save.json.tmp"));
    // With the obstacle gone the same call succeeds and writes scene_9, so a failed save must keep
    // the changed value in memory for the next try.
    EXPECT_TRUE(h.engine().savePrefs());
    EXPECT_TRUE(has(dir.read("save.json"), "scene_9"));
}

// A kill at any moment of a save leaves the old save or the new one, whole: a
// child process saves over and over and is killed at a random moment, 250
// times (40 under the sanitizers). Each save holds one generation number
// under every key, so a mix of two saves would show.
TEST(SaveFile, AKillWhileSavingLeavesTheOldOrTheNewSaveNeverNeitherNorAMix) {
    TempFolder dir("save_kills");
    const std::string path = dir.file("save.json");
    constexpr int kKeys = 200;
    // The keys "k0".."k199" (appended, not joined with +: GCC 12 warns falsely of that at -O3).
    auto key = [](int k) { return std::string(1, 'k').append(std::to_string(k)); };
    // Puts one number under every key and a letter that follows from it in the padding: generation
    // 27 gives 27 % 26 = 1, so 4,000 times "b". Neighbouring generations differ in both.
    auto fill = [&key](Prefs& p, int generation) {
        for (int k = 0; k < kKeys; ++k) p.setInt(key(k), generation);
        p.setString("padding", std::string(4000, char('a' + generation % 26)));
    };
    {
        // Saves generation 0 before any child starts, so the first kill already has an old save to
        // fall back on.
        FilePrefs first(path);
        fill(first, 0);
        ASSERT_TRUE(first.save());
    }
#ifdef __SANITIZE_ADDRESS__
    constexpr int kRounds = 40;  // each round of a sanitized process is about fifteen times slower
#else
    constexpr int kRounds = 250;
#endif
    // A fixed seed repeats the same delays on each run, although where in a save the kill lands
    // still depends on the machine's timing.
    std::mt19937 rng(12345);
    int lastSeen = 0;
    for (int round = 0; round < kRounds; ++round) {
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child keeps just the writing end. If the test process dies, no reader is left
            // and the next write ends the child, which would otherwise loop forever.
            close(saved[0]);
            FilePrefs p(path);
            // Carries on from the generation on disk, so the numbers keep rising from round to
            // round. The loop has no end condition: the child ends by the kill or by a failed
            // write.
            for (int g = p.getInt("k0") + 1;; ++g) {
                fill(p, g);
                p.save();
                // _exit skips the exit handlers and buffered output copied from the parent, which
                // would otherwise run twice.
                if (write(saved[1], "s", 1) != 1) _exit(1);  // one save done: the kill may come at any moment now
            }
        }
        // Must be closed before the read: while the parent holds a writing end itself, a child
        // that died early would leave the read waiting forever instead of returning 0.
        close(saved[1]);
        char byte;
        // Waits for one finished save, which is what makes the check for a newer generation below
        // certain and not a matter of timing.
        ASSERT_EQ(read(saved[0], &byte, 1), 1) << "round " << round;
        // Waits 0 to 1,499 microseconds, so the kill falls at varying points of the saves that
        // follow.
        usleep(useconds_t(rng() % 1500));
        kill(child, SIGKILL);
        int status = 0;
        // The file may be read only once the child is gone, or a save still running could change
        // it. This also reaps the child, so that no zombies pile up over the rounds.
        waitpid(child, &status, 0);
        close(saved[0]);

        FilePrefs after(path);
        ASSERT_EQ(after.problem(), "") << "round " << round;
        // Generations start at 0, so the default of -1 marks a missing key and can never pass for
        // a saved one.
        const int g = after.getInt("k0", -1);
        // Strictly greater: the child reported at least one save in this round, so finding the
        // previous round's number would mean that a finished save was lost.
        ASSERT_GT(g, lastSeen) << "round " << round;
        for (int k = 1; k < kKeys; ++k) ASSERT_EQ(after.getInt(key(k), -1), g) << "round " << round;
        ASSERT_EQ(after.getString("padding"), std::string(4000, char('a' + g % 26)));
        lastSeen = g;
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
}

// ---- The command line ----

namespace {

// Resolves the running test's own path through /proc, which ties this to Linux, and expects the
// game's binary in the same folder. The working directory doesn't matter.
std::string gameBinary() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "emberwhip").string();
}

}  // namespace

TEST(CommandLine, FrameCountsAndScriptsOutOfRangeAreRefusedWithAMessage) {
    TempFolder dir("command_line");
    // Several numbers would look harmless if cut to 32 bits: 4294967297 becomes 1 and 4294968576,
    // which is 2^32 + 1280, becomes 1280. The seed is 2^64, one more than 64 bits hold. /dev/zero
    // never ends, so its limit must stop the reading itself and can't wait for the end of the
    // file.
    const std::pair<const char*, const char*> cases[] = {
        {"--frames 99999999999", "--frames: expected a whole number from 0 to 1000000000, not \"99999999999\""},
        {"--frames 4294967297", "--frames: expected a whole number from 0 to 1000000000, not \"4294967297\""},
        {"--frames -1", "--frames: expected a whole number"},
        {"--screenshot 2147483647 x.png", "--screenshot: expected a whole number from 0 to 999999999"},
        {"--seed 18446744073709551616", "--seed: expected a whole number"},
        {"--room scene_1 --frames 1 --input /dev/zero", "/dev/zero: larger than 16 MiB"},
        {"--size 4294968576x720", "bad option \"--size\""},
    };
    for (auto [args, message] : cases) {
        std::string out = dir.file("out.txt");
        // The order of the redirections matters: errors are sent to wherever output already goes,
        // so both land in the file. Each run overwrites the one before.
        std::string cmd = gameBinary() + " --headless " + args + " >" + out + " 2>&1";
        int rc = std::system(cmd.c_str());
        // Exit code 2 is the orderly refusal. A crash ends in a signal, or in a code above 128
        // when the shell reports it, and neither passes.
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 2) << args;
        EXPECT_TRUE(has(dir.read("out.txt"), message)) << args << ": " << dir.read("out.txt");
    }
}

TEST(CommandLine, TheDumpWritesTextThatIsNotUtf8AsReplacementCharacters) {
    Harness h{Harness::Options{"", "", 1}};
    // The bytes FF and FE can't occur anywhere in valid UTF-8. Each is replaced by its own U+FFFD,
    // which is EF BF BD in UTF-8, so two bad bytes give two replacements.
    h.engine().prefs().setString("name", "bad \xff\xfe bytes");
    std::string text = h.dumpText();  // aborted with an exception before
    EXPECT_TRUE(has(text, "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes"));
    std::string error;
    // The dump as a whole must still be JSON that the game's own parser accepts.
    EXPECT_TRUE(parseJson(text, error)) << error;
}
