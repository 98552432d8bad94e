// Room changes and screen fades, driven through the real catacomb rooms: the
// room reveal, each way of changing room with its timing and "roomId", and
// every gate of the built rooms landing the hero at the right entry point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "hero/SceneRuller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/room_library.h"
#include "platform/headless/harness.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/ui.h"
#include "state/HeroVariables.h"
#include "tests/story_seen.h"
#include "world/Fading.h"
#include "world/GateBehavior.h"
#include "world/LevelChanger.h"
#include "world/LocalFadeEffect.h"
#include "world/proceedToLvl.h"

using namespace ew;
using namespace ew::game;

namespace {

struct GameRun {
    Harness h{Harness::Options{"", "", 1}, registerGameTypes};
    explicit GameRun(const std::string& room) {
        h.engine().log().quiet = true;
        EXPECT_TRUE(h.loadRoom(room));
    }
    Engine& engine() { return h.engine(); }
    Prefs& prefs() { return engine().prefs(); }
    std::string room() const { return const_cast<Harness&>(h).engine().currentRoom(); }
    GameObject* find(const std::string& name) { return engine().scene().find(name); }
    LocalFadeEffect& fade() { return *find("LocalFadeCanvas")->get<LocalFadeEffect>(); }
    GameObject* panel() { return fade().panel.get(); }
    float alpha() { return fade().group()->alpha; }
    void frames(int n) { h.step(n); }
    // Puts the hero inside a gate's trigger.
    void touch(const std::string& gate) {
        GameObject* g = engine().scene().findAny(gate);
        ASSERT_NE(g, nullptr) << gate;
        GameObject* hero = find("Hero");
        ASSERT_NE(hero, nullptr);
        hero->setPosition(Vec2{g->position().x, g->position().y - 20});
    }
    bool holding(const char* form, const char* type) {
        GameObject* o = engine().scene().findAny(form);
        Behaviour* b = o ? o->behaviour(type) : nullptr;
        return b && b->type().field("onhold")->write(*b).get<bool>();
    }
};

// The exploration rooms as built: the number and manualLeft of each, and its
// active gates with their destinations.
struct BuiltWays {
    std::map<std::string, std::pair<int, bool>> rooms;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> gates;  // room -> (gate, next)
};
BuiltWays scanBuiltWays() {
    BuiltWays out;
    GameRun scan("scene_0");
    const std::regex exploration("scene_(0|[1-9][0-9]*)");
    for (const std::string& name : scan.engine().rooms().roomNames()) {
        if (!std::regex_match(name, exploration)) continue;
        EXPECT_TRUE(test::openUnwarped(scan.engine(), name));
        GameObject* hm = scan.find("HeroesManager");
        Behaviour* manager = hm ? hm->behaviour("HeroesManager") : nullptr;
        EXPECT_NE(manager, nullptr) << name;
        if (!manager) continue;
        out.rooms[name] = {std::stoi(name.substr(6)), manager->type().field("manualLeft")->write(*manager).get<bool>()};
        for (auto& root : scan.engine().scene().roots())
            root->visit([&](GameObject& o) {
                if (auto* g = o.get<GateBehavior>(); g && o.activeInHierarchy()) out.gates[name].push_back({o.name, g->nextLevelName});
            });
    }
    return out;
}

}  // namespace

TEST(WorldFade, AnOpaquePanelRevealsTheRoomInOneSecondAndHides) {
    GameRun run("scene_2");
    run.frames(1);
    EXPECT_TRUE(run.panel()->activeSelf());
    run.frames(30);
    EXPECT_NEAR(run.alpha(), 0.5f, 0.03f);
    run.engine().time().timeScale = 0;  // the pause stops the reveal
    run.frames(30);
    EXPECT_NEAR(run.alpha(), 0.5f, 0.03f);
    run.engine().time().timeScale = 1;
    run.frames(32);
    EXPECT_FLOAT_EQ(run.alpha(), 0);
    EXPECT_FALSE(run.panel()->activeSelf());
}

// Each way of leaving a room: whether the panel is shown, where the fade
// starts, when the room loads and whether "roomId" is written.
TEST(WorldFade, RoomChangeTimings) {
    enum class Path { Gate, LevelChanger, FadeInAndLoad, Fading };
    struct Case {
        const char* label;
        Path path;
        bool shown;        // the panel is shown by the change
        bool fromZero;     // the fade starts from a clear panel rather than the current opacity
        int loadFrames;    // frames from the change to the new room
        bool writesRoomId;
    };
    const Case cases[] = {
        {"gate", Path::Gate, true, false, 61, true},
        {"LevelChanger.nextLevel", Path::LevelChanger, true, false, 61, false},
        {"FadeInAndLoadLastSaved", Path::FadeInAndLoad, true, true, 61, false},
        {"Fading.FadeIn", Path::Fading, false, false, 31, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameRun run("scene_1");
        run.frames(70);  // the reveal is over: the panel is hidden and clear
        run.prefs().setInt("roomId", 77);
        GameObject* panel = run.panel();
        ASSERT_FALSE(panel->activeSelf());
        UIGroup* group = run.fade().group();
        if (c.path == Path::Fading) {
            auto canvas = run.engine().rooms().instantiatePrefab("FadeCanvas", run.engine());
            ASSERT_NE(canvas, nullptr);
            GameObject* fc = run.engine().scene().add(canvas);
            run.frames(70);
            fc->get<Fading>()->nextLevelName = "scene_2";
            panel = fc->get<Fading>()->panel.get();
            group = panel->get<UIGroup>();
            ASSERT_FALSE(panel->activeSelf());
        }
        group->alpha = 0.5f;

        switch (c.path) {
        case Path::Gate: run.touch("gate_right"); break;
        case Path::LevelChanger: {
            auto* lc = static_cast<LevelChanger*>(
                run.find("LevelDetails")->addBehaviour(run.engine().registry().create("LevelChanger")));
            lc->nextLevel("scene_2");
            break;
        }
        case Path::FadeInAndLoad: run.fade().FadeInAndLoadLastSaved("scene_2"); break;
        case Path::Fading: run.find("FadeCanvas")->get<Fading>()->FadeIn(); break;
        }
        // A gate acts on the contact of the next physics step.
        if (c.path == Path::Gate) run.frames(1);
        run.frames(1);
        EXPECT_EQ(panel->activeSelf(), c.shown);
        float start = group->alpha;
        if (c.fromZero) {
            EXPECT_LT(start, 0.1f);
        } else {
            EXPECT_GT(start, 0.5f);
        }

        run.frames(c.loadFrames - 3);
        EXPECT_EQ(run.room(), "scene_1");
        run.frames(3);
        EXPECT_EQ(run.room(), "scene_2");
        EXPECT_EQ(run.prefs().getInt("roomId"), c.writesRoomId ? 1 : 77);
    }
}

TEST(WorldFade, DoFadeInStartsFromAClearPanelEvenWhenItIsDark) {
    GameRun run("scene_3");
    run.frames(1);  // the reveal has just begun: nearly opaque
    ASSERT_GT(run.alpha(), 0.9f);
    run.fade().FadeInAndLoadLastSaved("scene_2");
    EXPECT_FLOAT_EQ(run.alpha(), 1.f / 60);  // set to 0, then the first step of this frame
    run.frames(62);
    EXPECT_EQ(run.room(), "scene_2");
}

TEST(WorldFade, FadingLoadsWhatItsDestinationSaysHalfASecondLater) {
    GameRun run("scene_boot");
    GameObject* fc = run.engine().scene().add(run.engine().rooms().instantiatePrefab("FadeCanvas", run.engine()));
    run.frames(2);
    Fading* fading = fc->get<Fading>();
    fading->nextLevelName = "scene_1";
    fading->FadeIn();
    run.frames(10);
    // A proceedToLvl appearing in between sets the destination, and wins.
    auto keeper = std::make_shared<GameObject>("proceed");
    auto* p = static_cast<proceedToLvl*>(keeper->addBehaviour(run.engine().registry().create("proceedToLvl")));
    p->level = "scene_3";
    run.engine().scene().add(keeper);
    run.frames(17);
    EXPECT_EQ(run.room(), "scene_boot");
    EXPECT_EQ(fading->nextLevelName, "scene_3");
    run.frames(4);
    EXPECT_EQ(run.room(), "scene_3");
}

TEST(WorldGate, AnEmptyDestinationLeavesTheScreenDarkAndTheHeroHeld) {
    GameRun run("scene_1");
    run.frames(70);
    run.prefs().setInt("roomId", 77);
    run.engine().scene().findAny("gate_right")->get<GateBehavior>()->nextLevelName.clear();
    run.touch("gate_right");
    run.frames(2);
    EXPECT_TRUE(run.holding("Hero", "PlayerMovement"));
    run.frames(150);
    EXPECT_EQ(run.room(), "scene_1");
    EXPECT_FLOAT_EQ(run.alpha(), 1);
    EXPECT_TRUE(run.panel()->activeSelf());
    EXPECT_TRUE(run.holding("Hero", "PlayerMovement"));
    EXPECT_EQ(run.prefs().getInt("roomId"), 77);
}

TEST(WorldGate, TheCatWalkingInIsHeldInsteadOfTheHero) {
    GameRun run("scene_1");
    test::storySeen(run.engine());
    run.frames(70);
    GameObject* cat = run.engine().scene().findAny("Cat");
    ASSERT_NE(cat, nullptr);
    GameObject* gate = run.engine().scene().findAny("gate_right");
    cat->setActive(true);
    cat->setPosition(Vec2{gate->position().x, gate->position().y - 20});
    run.frames(2);
    EXPECT_TRUE(run.holding("Cat", "MorphMovement"));
    EXPECT_FALSE(run.holding("Hero", "PlayerMovement"));
    run.frames(62);
    EXPECT_EQ(run.room(), "scene_2");
}

TEST(WorldGate, AnyPlayerTaggedObjectChangesTheRoom) {
    // A figure tagged "Player" that is neither form (the cat's object under
    // another name) walks into a gate: nothing is held, and the next room
    // follows a second later.
    GameRun run("scene_2");
    run.frames(70);
    GameObject* stranger = run.engine().scene().findAny("Cat");
    ASSERT_NE(stranger, nullptr);
    stranger->name = "stranger";
    GameObject* gate = run.engine().scene().findAny("gate_right");
    stranger->setActive(true);
    stranger->setPosition(Vec2{gate->position().x, gate->position().y - 20});
    run.frames(2);
    EXPECT_FALSE(run.holding("stranger", "MorphMovement"));
    EXPECT_FALSE(run.holding("Hero", "PlayerMovement"));
    run.frames(54);
    EXPECT_EQ(run.room(), "scene_2");
    run.frames(10);
    EXPECT_EQ(run.room(), "scene_3");
    EXPECT_EQ(run.prefs().getInt("roomId", -1), 2);
}

// Every gate of every built exploration room, read from the rooms themselves:
// the hero steps into it (or drops into a shaft), the next room opens with the
// hero at the entry point that the two rooms' numbers call for, facing the way
// the numbering says, and clear of every gate. Gates to rooms with no file yet
// are left for when they are built.
TEST(WorldGate, EveryGateOfEveryBuiltRoomLandsAtItsEntryPoint) {
    struct Way {
        std::string from, gate, to;
        int fromNum, toNum;
        bool fromTurned, toTurned;  // HeroesManager.manualLeft of each room
    };
    std::vector<Way> ways;
    const BuiltWays built = scanBuiltWays();
    const auto& [rooms, gates] = built;
    for (auto& [from, list] : gates)
        for (auto& [gate, to] : list)
            if (rooms.count(to))
                ways.push_back({from, gate, to, rooms.at(from).first, rooms.at(to).first, rooms.at(from).second,
                                rooms.at(to).second});
    EXPECT_GE(ways.size(), 40u);  // the catacombs alone have more ways than that

    for (const Way& w : ways) {
        SCOPED_TRACE(w.from + " " + w.gate + " -> " + w.to);
        const int d = w.toNum - w.fromNum;
        ASSERT_TRUE(d == 1 || d == -1 || d == 10 || d == -10) << "rooms " << w.fromNum << " and " << w.toNum;
        // Going right or up arrives at `negative`, going left at `positive`, going down at "altposX".
        const char* entry = d == -1 ? "positive" : d == -10 ? "altposX" : "negative";
        // Arrivals face into the room: right at `negative` (left in a turned-round room),
        // left at `positive` (right when coming out of a turned-round room), left from above.
        const bool facingRight = d == -1 ? w.fromTurned : d == -10 ? false : !w.toTurned;
        GameRun run(w.from);
        test::storySeen(run.engine());  // no dialog holds the hero, no room warps to its story scene
        ASSERT_TRUE(test::openUnwarped(run.engine(), w.from));
        run.frames(70);
        if (w.fromTurned) run.prefs().setInt("manualLeft", 1);  // as entering it left it
        run.touch(w.gate);
        run.frames(64);
        ASSERT_EQ(run.room(), w.to);
        GameObject* hero = run.find("Hero");
        ASSERT_NE(hero, nullptr);
        GameObject* marker = run.engine().scene().findAny(entry);
        ASSERT_NE(marker, nullptr);
        EXPECT_NEAR(hero->position().x, marker->position().x, 0.5f);
        EXPECT_NEAR(hero->position().y, marker->position().y, 2.f);
        EXPECT_EQ(hero->localScale.x > 0, facingRight);
        if (w.toTurned) {
            EXPECT_EQ(run.prefs().getInt("manualLeft"), 1);
        }
        if (w.fromTurned) {
            EXPECT_EQ(run.prefs().getInt("manualLeft"), 0);
        }
        // The marker stands on a floor, and standing there touches no gate: the room stays.
        run.frames(150);
        EXPECT_EQ(run.room(), w.to);
        EXPECT_FALSE(run.holding("Hero", "PlayerMovement"));
        EXPECT_TRUE(hero->get<PlayerMovement>()->standing);
        EXPECT_NEAR(hero->position().y, marker->position().y, 1.f);
    }
}

// Every gate of the built rooms that leads to a room with no file yet, read
// from the rooms: walking into it does nothing (no hold, no darkening, no room
// change, "roomId" untouched), and its arch shows walled up from the start.
TEST(WorldGate, AGateToARoomNotBuiltStaysShutAndLooksShut) {
    const BuiltWays built = scanBuiltWays();
    int shut = 0;
    for (auto& [from, list] : built.gates)
        for (auto& [gate, to] : list) {
            if (built.rooms.count(to)) continue;
            SCOPED_TRACE(from + " " + gate + " -> " + to);
            ++shut;
            GameRun run(from);
            test::storySeen(run.engine());  // a room that warps to its boss fight is looked at itself
            ASSERT_TRUE(test::openUnwarped(run.engine(), from));
            run.frames(70);
            run.prefs().setInt("roomId", 77);
            GameObject* g = run.engine().scene().findAny(gate);
            ASSERT_NE(g, nullptr);
            EXPECT_TRUE(g->get<GateBehavior>()->shut());
            if (auto* sprite = g->get<SpriteRenderer>(); sprite && !g->get<GateBehavior>()->shutPicture.empty()) {
                EXPECT_EQ(sprite->picture, g->get<GateBehavior>()->shutPicture);
            }
            run.touch(gate);
            run.frames(2);
            EXPECT_FALSE(run.holding("Hero", "PlayerMovement"));
            run.frames(120);
            EXPECT_EQ(run.room(), from);
            EXPECT_FALSE(run.engine().roomPending());
            EXPECT_FALSE(run.panel()->activeSelf());
            EXPECT_EQ(run.prefs().getInt("roomId"), 77);
        }
    EXPECT_GE(shut, 1) << "no built room has a gate to a room not built: drop this test's expectation";
}

TEST(WorldFade, AChangeToARoomTheGameDoesNotHaveIsRefusedBeforeTheScreenDarkens) {
    GameRun run("scene_1");
    run.frames(70);
    GameObject* changer = run.engine().scene().add(std::make_shared<GameObject>("changer"));
    changer->addBehaviour(run.engine().registry().create("LevelChanger"));
    ASSERT_TRUE(changer->call("nextLevel", std::string("scene_99")));
    run.frames(90);
    EXPECT_EQ(run.room(), "scene_1");
    EXPECT_FALSE(run.panel()->activeSelf());
    EXPECT_NE(run.engine().log().lines().back().find("no room \"scene_99\""), std::string::npos);
}

TEST(WorldFade, ContinueOnThePanelResumesTheSavedRoom) {
    GameRun run("scene_boot");
    run.frames(2);
    run.prefs().setString("firstrun", "true");
    run.prefs().setString("roomname", "scene_10");
    ASSERT_TRUE(run.find("LocalFadeCanvas")->call("ContinueGame"));
    run.frames(62);
    EXPECT_EQ(run.room(), "scene_10");
}

// The room data itself is sound: no object, field or reference of a room or of
// a prefab it uses is refused. (Pictures and animations are the art build's.)
TEST(WorldRooms, EveryRoomLoadsWithoutAnError) {
    for (const char* room : {"scene_boot", "scene_intro_cutscene", "scene_0", "scene_1", "scene_2", "scene_3",
                             "scene_10", "scene_11"}) {
        GameRun run(room);
        run.frames(3);
        std::vector<std::string> errors;
        for (const std::string& line : run.engine().log().lines())
            if (line.rfind("error: ", 0) == 0 && line.find("rooms/") != std::string::npos) errors.push_back(line);
        EXPECT_TRUE(errors.empty()) << room << ": " << (errors.empty() ? "" : errors.front());
    }
}

// Every built room with a camera rectangle shows only its own stone: the
// view at the rectangle's corners stays inside the room's tile grid on the
// widest screen (21:9; a narrower one, its camera reaching as far as a 16:9
// view does, sees less).
TEST(WorldRooms, EveryRoomsCameraKeepsTheViewInsideItsStone) {
    GameRun run("scene_0");
    int rooms = 0;
    for (const std::string& name : run.engine().rooms().roomNames()) {
        if (name.rfind("scene_", 0) != 0) continue;
        ASSERT_TRUE(test::openUnwarped(run.engine(), name)) << name;
        run.frames(1);
        GameObject* cam = run.find("Main Camera");
        SceneRuller* ruller = cam ? cam->get<SceneRuller>() : nullptr;
        Camera* lens = cam ? cam->get<Camera>() : nullptr;
        TileCollider2D* tiles = nullptr;
        GameObject* grid = nullptr;
        for (auto& root : run.engine().scene().roots())
            root->visit([&](GameObject& o) {
                if (auto* t = o.get<TileCollider2D>(); t && !tiles) tiles = t, grid = &o;
            });
        if (!ruller || !lens || !tiles || ruller->minX < -10000) continue;
        ++rooms;
        size_t cols = 0;
        for (const std::string& row : tiles->cells) cols = std::max(cols, row.size());
        const Vec2 lo = grid->position().xy() + tiles->offset;
        const Vec2 hi = lo + Vec2{float(cols), float(tiles->cells.size())} * tiles->tileSize;
        const float halfHigh = lens->orthographicSize, halfWide = halfHigh * 21 / 9;
        EXPECT_GE(ruller->minX - halfWide, lo.x) << name << ": the view passes the stone on the left";
        EXPECT_LE(ruller->maxX + halfWide, hi.x) << name << ": the view passes the stone on the right";
        EXPECT_GE(ruller->minY - halfHigh, lo.y) << name << ": the view passes the stone below";
        EXPECT_LE(ruller->maxY + halfHigh, hi.y) << name << ": the view passes the stone above";
    }
    EXPECT_GT(rooms, 30);
}

TEST(WorldRooms, TheGameOpensFromTheBootRoomIntoTheCatacombs) {
    GameRun run("scene_boot");
    run.frames(70);
    auto press = [&](const char* key) {
        run.h.input().keys = {key};
        run.frames(1);
        run.h.input().keys.clear();
        run.frames(1);
    };
    press("down");    // picks the first button, "Continue"
    press("return");  // nothing saved yet: a new game
    EXPECT_EQ(run.prefs().getString("firstrun"), "true");
    run.frames(62);
    EXPECT_EQ(run.room(), "scene_intro_cutscene");
    // The two intro rooms' dialogs, read with Space, lead down into scene_0.
    auto readUntil = [&](const char* room) {
        for (int f = 0; f < 1800 && run.room() != room; f += 10) {
            press("space");
            run.frames(8);
        }
        return run.room();
    };
    EXPECT_EQ(readUntil("scene_intro_second_cutscene"), "scene_intro_second_cutscene");
    ASSERT_EQ(readUntil("scene_0"), "scene_0");
    run.frames(60);
    GameObject* hero = run.find("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_NEAR(hero->position().x, 104, 1);  // where the room puts a new game
    EXPECT_NEAR(hero->position().y, 64, 1);   // standing on the floor
    EXPECT_FALSE(run.panel()->activeSelf());  // the reveal is over
}
