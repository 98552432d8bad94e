// Bonfires, lifts and the pause map: lighting a numbered bonfire (its flag,
// flame, sound and warp), a lit bonfire burning from its room's start without
// a touch button, a lift's room change (once, with "roomId" its room plus 19)
// and its ride, every lift arrival on its entry point, the map pieces and the
// rooms visited, and the chapel walked from the statue through the bonfire's
// gate scene into the puppet hall, by the walk and by its input script.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/room_library.h"
#include "platform/headless/harness.h"
#include "platform/render/ui.h"
#include "platform/render/audio_source.h"
#include "scenery/AmbientLoop.h"
#include "scenery/DirectionalMovementBreaker.h"
#include "state/HeroVariables.h"
#include "state/LevelDetails.h"
#include "tests/recording_audio.h"
#include "tests/story_seen.h"
#include "world/BonefireBehavior.h"
#include "world/ChestManager.h"
#include "world/ElevatorBehavior.h"
#include "world/ElevatorTriggerBehavior.h"

using namespace ew;
using namespace ew::game;

namespace {

std::string sourcePath(const std::string& rel) { return std::string(EMBERWHIP_SOURCE_DIR) + "/" + rel; }

// Bonfire 2 with the wall it removes, in a room numbered 30 that also has a
// lift to the cloister (scene_18); the hero stands at x 100.
const char* kLab = R"({
  "gravity": [0, -320],
  "tiles": {"tileset": "catacombs", "origin": [0, 0], "size": 16, "layer": "Platforms", "tag": "Solid",
            "rows": ["##################################################"]},
  "objects": [
    {"prefab": "HeroVariables"},
    {"prefab": "LevelDetails", "fields": {"LevelDetails": {"currentSceneName": "fire_lab", "currentLevelNum": 30}}},
    {"prefab": "LocalFadeCanvas"},
    {"prefab": "Hero", "position": [100, 16]},
    {"prefab": "Canvas"},
    {"prefab": "ObjectPool"},
    {"prefab": "Bonfire", "position": [300, 30], "fields": {"BonefireBehavior": {"name": "door_trig_2", "warplvlname": "scene_gate_2"}}},
    {"prefab": "FireWall", "name": "wall", "position": [400, 40], "fields": {"WallBehavior": {"name": "door_trig_2"}}},
    {"prefab": "Lift", "position": [600, 12], "set": {"liftControl": {"fields": {"ElevatorTriggerBehavior": {"lvl_name": "scene_18"}}}}}
  ]
})";

class FireLab {
public:
    Harness h;
    std::vector<test::RecordingAudio::Play> plays;

    explicit FireLab(bool touch = false) : h(Harness::Options{"", "", 23, touch}, registerGameTypes) {
        h.engine().log().quiet = true;
        auto audio = std::make_unique<test::RecordingAudio>();
        audio->log = &plays;
        h.engine().setAudio(std::move(audio));
    }
    void enter() {
        h.engine().scene().clearRoom();
        ASSERT_TRUE(h.engine().rooms().loadFromText("fire_lab", kLab, h.engine()));
        h.step(3);
    }
    // The room by its own name (a room built from text has no file name).
    std::string room() {
        GameObject* d = h.engine().scene().find("LevelDetails");
        return d ? d->get<LevelDetails>()->currentSceneName : std::string();
    }
    GameObject* obj(const std::string& path) { return h.engine().scene().findPath(path); }
    GameObject* hero() { return h.engine().scene().find("Hero"); }
    HeroVariables& vars() { return *h.engine().scene().find("HeroVariables")->get<HeroVariables>(); }
    int count(const char* clip) {
        return int(std::count_if(plays.begin(), plays.end(), [&](auto& p) { return p.clip == clip; }));
    }
    // The hero set down on the floor at an object.
    void standAt(const char* path, float floor = 16) {
        hero()->setPosition(Vec2{obj(path)->position().x, floor});
        h.step(5);
    }
    void pressE() {
        h.input().keys = {"e"};
        h.step(1);
        h.input().keys.clear();
        h.step(1);
    }
    bool useButtonShown() { return obj("Canvas/useBtn")->activeSelf(); }
};

}  // namespace

// Lighting bonfire "door_trig_2" by E: the hero held, the flag, the flame, the
// burst, the fire sound (only with effects on) and the warp room 2.5 s later;
// the wall of that name is gone from then on, also after a continue.
TEST(Bonfire, LightingBonfireTwoOpensItsWallAndWarpsToItsGateRoom) {
    for (bool fx : {true, false}) {
        SCOPED_TRACE(fx ? "effects on" : "effects off");
        FireLab lab;
        lab.enter();
        lab.vars().fxActive = fx;
        ASSERT_TRUE(lab.obj("wall/fireWallStones")->activeSelf());
        ASSERT_FALSE(lab.obj("Bonfire/bonfireFlame")->activeSelf());
        lab.standAt("Bonfire");
        lab.pressE();
        EXPECT_TRUE(lab.vars().door_trig_2);
        EXPECT_TRUE(lab.obj("Bonfire/bonfireFlame")->activeSelf());
        EXPECT_TRUE(lab.obj("Bonfire/bonfireBurst")->activeSelf());
        EXPECT_TRUE(lab.obj("Bonfire")->get<BonefireBehavior>()->activated);
        EXPECT_TRUE(lab.hero()->get<PlayerMovement>()->onhold);
        EXPECT_EQ(lab.count("sound/bonfire_ignite.wav"), fx ? 1 : 0);
        lab.h.step(144);  // 2.4 s after lighting
        EXPECT_EQ(lab.room(), "fire_lab");
        // The fire crackles on, one looped clip, as long as effects stay on.
        AudioSource* crackle = lab.obj("Bonfire/bonfireFlame/crackle")->get<AudioSource>();
        EXPECT_EQ(lab.count("sound/bonfire_crackle.wav"), fx ? 1 : 0);
        EXPECT_EQ(crackle->isPlaying(), fx);
        lab.vars().fxActive = false;
        lab.h.step(12);  // 2.6 s
        EXPECT_EQ(lab.room(), "scene_gate_2");
        lab.enter();
        EXPECT_FALSE(lab.obj("wall/fireWallStones")->activeSelf());
        EXPECT_TRUE(lab.obj("Bonfire/bonfireFlame")->activeSelf());
        lab.h.engine().prefs().setString("firstrun", "true");  // a game under way
        lab.vars().savePosition("scene_8");
        ASSERT_TRUE(lab.h.engine().savePrefs());
        lab.vars().door_trig_2 = false;
        lab.vars().ContinueGame();
        lab.enter();
        EXPECT_FALSE(lab.obj("wall/fireWallStones")->activeSelf()) << "after a continue";
    }
}

// A burning bonfire's crackle is heard at its loudness near the middle of the
// view, fades smoothly as the view moves off and is gone far away.
TEST(Bonfire, ItsCrackleFadesWithTheDistanceFromTheView) {
    AmbientLoop loop;
    loop.volume = 0.5f;
    loop.near = 100;
    loop.far = 300;
    const std::pair<float, float> cases[] = {{0, 0.5f}, {100, 0.5f}, {150, 0.42f}, {200, 0.25f}, {250, 0.08f}, {300, 0}, {900, 0}};
    for (auto [distance, volume] : cases) EXPECT_NEAR(loop.volumeAt(distance), volume, 0.01f) << distance;
    for (float d = 100; d < 300; d += 10) EXPECT_GT(loop.volumeAt(d), loop.volumeAt(d + 10)) << d;
}

// On a touch device the use button comes up at a cold bonfire; a lit one
// burns from the first frame of its room and offers none. The chapel's
// bonfire is the one tried.
TEST(Bonfire, ALitBonfireBurnsFromItsRoomsStartAndOffersNoTouchButton) {
    for (bool lit : {false, true}) {
        SCOPED_TRACE(lit ? "lit" : "cold");
        FireLab lab(true);
        ASSERT_TRUE(lab.h.loadRoom("scene_8"));
        test::storySeen(lab.h.engine());
        lab.vars().door_trig_1 = lit;
        ASSERT_TRUE(lab.h.loadRoom("scene_8"));
        lab.h.step(1);
        EXPECT_EQ(lab.obj("Bonfire/bonfireFlame")->activeSelf(), lit);
        EXPECT_EQ(lab.obj("FireWall/fireWallStones")->activeSelf(), !lit);
        lab.standAt("Bonfire", 64);
        EXPECT_TRUE(lab.obj("Bonfire")->get<BonefireBehavior>()->nearChest);
        EXPECT_EQ(lab.useButtonShown(), !lit);
        if (lit) {  // heard in full with the view on it
            lab.h.step(60);
            AudioSource* crackle = lab.obj("Bonfire/bonfireFlame/crackle")->get<AudioSource>();
            EXPECT_TRUE(crackle->isPlaying());
            EXPECT_NEAR(crackle->volume, lab.obj("Bonfire/bonfireFlame/crackle")->get<AmbientLoop>()->volume, 0.01f);
        }
        lab.hero()->setPosition(Vec2{200, 64});
        lab.h.step(5);
        EXPECT_FALSE(lab.useButtonShown());
    }
}

// Every device lights the chapel's bonfire the way it uses a statue or a
// chest: key E, the pad's B, or a finger on the use button shown beside it.
TEST(Bonfire, KeyEThePadsBAndTheTouchUseButtonLightIt) {
    enum class Way { KeyE, PadB, Touch };
    for (Way way : {Way::KeyE, Way::PadB, Way::Touch}) {
        SCOPED_TRACE(way == Way::KeyE ? "key E" : way == Way::PadB ? "pad B" : "touch");
        FireLab lab(way == Way::Touch);
        ASSERT_TRUE(lab.h.loadRoom("scene_8"));
        test::storySeen(lab.h.engine());
        ASSERT_TRUE(lab.h.loadRoom("scene_8"));
        lab.h.step(2);
        lab.standAt("Bonfire", 64);
        ASSERT_FALSE(lab.vars().door_trig_1);
        if (way == Way::KeyE) {
            lab.pressE();
        } else if (way == Way::PadB) {
            lab.h.input().padButtons = {"b"};
            lab.h.step(1);
            lab.h.input().padButtons.clear();
            lab.h.step(1);
        } else {
            ASSERT_TRUE(lab.useButtonShown());
            const Rect r = lab.obj("Canvas/useBtn")->get<UIRect>()->screenRect();
            std::string err;
            const std::string at = std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2);
            auto tap = parseInputScript("0 finger 3 down " + at + "\n0 finger 3 up\n", "tap", err);
            ASSERT_TRUE(tap) << err;
            lab.h.apply((*tap)[0]);
            lab.h.apply((*tap)[1]);
            lab.h.step(2);
        }
        EXPECT_TRUE(lab.vars().door_trig_1);
        EXPECT_TRUE(lab.obj("Bonfire/bonfireFlame")->activeSelf());
    }
}

// A lift in a room numbered 30: starting it writes "roomId" 49 and the
// cloister loads 1 s later; a second start while it moves changes nothing.
TEST(Lift, StartingItTwiceMakesOneRoomChangeWithRoomIdItsRoomPlusNineteen) {
    FireLab lab;
    lab.enter();
    lab.standAt("Lift/liftControl");
    ElevatorTriggerBehavior* lift = lab.obj("Lift/liftControl")->get<ElevatorTriggerBehavior>();
    ASSERT_TRUE(lift->nearElevator);
    lab.pressE();
    EXPECT_EQ(lab.h.engine().prefs().getInt("roomId", -1), 49);
    EXPECT_FALSE(lab.obj("Lift/liftPlatform")->get<DirectionalMovementBreaker>()->stopMovement);
    EXPECT_TRUE(lab.hero()->get<PlayerMovement>()->onhold);
    EXPECT_EQ(lab.count("sound/lift_chain.wav"), 1);
    lab.h.step(28);
    lift->activateElevator();  // 0.5 s later, while it moves
    EXPECT_EQ(lab.h.engine().prefs().getInt("roomId", -1), 49);
    lab.h.step(24);  // 0.9 s
    EXPECT_EQ(lab.room(), "fire_lab");
    lab.h.step(8);  // 1.03 s
    ASSERT_EQ(lab.h.engine().currentRoom(), "scene_18");
    GameObject* details = lab.h.engine().scene().find("LevelDetails");
    lab.h.step(90);
    EXPECT_EQ(lab.h.engine().currentRoom(), "scene_18");
    EXPECT_EQ(lab.h.engine().scene().find("LevelDetails"), details) << "the cloister was loaded a second time";
    EXPECT_EQ(lab.count("sound/lift_chain.wav"), 1);
}

// The chain rattles on (a loop) while the platform rises and falls quiet
// when it stands at its top.
TEST(Lift, ItsChainRunsUntilThePlatformStandsAtItsTop) {
    FireLab lab;
    lab.enter();
    lab.standAt("Lift/liftControl");
    AudioSource* chain = lab.obj("Lift/liftPlatform/liftAudio")->get<AudioSource>();
    EXPECT_FALSE(chain->isPlaying());
    lab.pressE();
    lab.h.step(20);
    EXPECT_TRUE(chain->isPlaying());
    EXPECT_TRUE(chain->loop);
    lab.obj("Lift/liftPlatform")->setPosition(lab.obj("Lift/liftTop")->position());
    lab.h.step(2);
    EXPECT_FALSE(chain->isPlaying());
}

// The puppet hall's lift carries the hero: standing on it he becomes part of
// the platform and rises with it; what leaves the riding area is let go only
// when it rode the platform.
TEST(Lift, ThePuppetHallsLiftCarriesTheHeroUp) {
    FireLab lab;
    ASSERT_TRUE(lab.h.loadRoom("scene_9"));
    test::storySeen(lab.h.engine());
    ASSERT_TRUE(lab.h.loadRoom("scene_9"));
    lab.h.step(3);
    GameObject* platform = lab.obj("Lift/liftPlatform");
    lab.hero()->setPosition(Vec2{platform->position().x, 72});
    lab.h.step(30);
    const float y0 = lab.hero()->position().y;
    lab.pressE();
    lab.h.step(40);
    EXPECT_EQ(lab.hero()->parent(), platform);
    EXPECT_GT(lab.hero()->position().y, y0 + 30);
    EXPECT_NEAR(lab.hero()->position().y - platform->position().y, y0 - 60, 2.f) << "he stands on the platform";
    // Leaving the riding area lets go only what rode it.
    ElevatorBehavior* ride = lab.obj("Lift/liftPlatform/liftRide")->get<ElevatorBehavior>();
    GameObject* gate = lab.obj("gate_left");
    GameObject* part = lab.h.engine().scene().add(std::make_shared<GameObject>("part"), gate);
    ride->onTriggerExit(*part);
    EXPECT_EQ(part->parent(), gate);
    ride->onTriggerExit(*lab.hero());
    EXPECT_EQ(lab.hero()->parent(), nullptr);
    lab.h.step(30);
    EXPECT_EQ(lab.h.engine().currentRoom(), "scene_18");
}

// Every lift of the game whose room is built, arriving: the next room reads
// "roomId" = the lift's room plus 19 and puts the hero standing on the entry
// point that the numbers call for. A lift to a room not built is not offered.
TEST(Lift, EveryLiftArrivalLandsOnItsEntryPoint) {
    FireLab lab(true);
    int arrivals = 0;
    for (const std::string& room : lab.h.engine().rooms().roomNames()) {
        if (!test::openUnwarped(lab.h.engine(), room)) continue;
        std::vector<std::pair<int, std::string>> lifts;
        int num = 0;
        if (GameObject* d = lab.h.engine().scene().find("LevelDetails")) num = d->get<LevelDetails>()->currentLevelNum;
        for (const auto& r : lab.h.engine().scene().roots())
            r->visit([&](GameObject& o) {
                if (auto* e = o.get<ElevatorTriggerBehavior>()) lifts.push_back({num, e->lvl_name});
            });
        for (auto& [from, to] : lifts) {
            SCOPED_TRACE(room + " -> " + to);
            if (!lab.h.engine().rooms().resolve(to)) {
                lab.h.step(1);
                lab.standAt("Lift/liftControl", lab.obj("Lift/liftPlatform")->position().y + 4);
                EXPECT_FALSE(lab.useButtonShown()) << "a lift to a room not built is not offered";
                continue;
            }
            lab.h.engine().prefs().setInt("roomId", from + 19);
            ASSERT_TRUE(test::openUnwarped(lab.h.engine(), to));
            lab.h.step(90);
            GameObject* d = lab.h.engine().scene().find("LevelDetails");
            const int d19 = from + 19 - d->get<LevelDetails>()->currentLevelNum;
            const char* entry = d19 == 10 ? "altposX" : d19 == 1 ? "positive" : "negative";
            GameObject* spot = lab.h.engine().scene().findAny(entry);
            ASSERT_NE(spot, nullptr) << entry;
            EXPECT_NEAR(lab.hero()->position().x, spot->position().x, 0.5f) << entry;
            EXPECT_NEAR(lab.hero()->position().y, spot->position().y, 1.f) << entry;
            EXPECT_TRUE(lab.hero()->get<PlayerMovement>()->standing) << entry;
            ++arrivals;
            ASSERT_TRUE(test::openUnwarped(lab.h.engine(), room));
        }
    }
    EXPECT_GE(arrivals, 1);
}

// The pause map: each area's piece shows once its map chest has been opened
// (the chest map_gitanes shows "map_gitanes_hall"), the rooms visited are
// drawn, and the current one is marked.
TEST(PauseMap, APieceShowsOnceItsMapChestIsOpenedAndTheRoomsVisitedAreDrawn) {
    const struct {
        const char* chestItem;
        const char* piece;
    } cases[] = {{"map_catacombs", "catacombs"}, {"map_passage", "passage"}, {"map_gitanes", "gitanes"}, {"map_temple", "temple"}};
    FireLab lab;
    ASSERT_TRUE(lab.h.loadRoom("scene_7"));
    test::storySeen(lab.h.engine());
    lab.h.step(1);
    ASSERT_TRUE(lab.h.loadRoom("scene_10"));  // the room of the catacombs' map chest
    lab.h.step(2);
    const std::string map = "Canvas/mapScreen/mapPanel/worldMap/";
    lab.obj("Canvas")->call("toggleMap");
    lab.h.step(2);
    for (const auto& c : cases) EXPECT_FALSE(lab.obj(map + c.piece + "/piece")->activeSelf()) << c.piece;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chestItem);
        ChestManager* chest = lab.obj("Chest")->get<ChestManager>();
        chest->name = c.chestItem;
        chest->openByName();
        lab.h.step(1);
        EXPECT_TRUE(lab.obj(map + c.piece + "/piece")->activeSelf());
    }
    EXPECT_EQ(lab.vars().visitedRooms, "scene_7,scene_10");
    GameObject* pieces = lab.obj(map + "visited/pieces");
    std::vector<std::string> drawn;
    for (const auto& p : pieces->children())
        if (p->activeSelf()) {
            drawn.push_back(p->name);
            EXPECT_EQ(p->get<UIImage>()->picture.path, "art/world_map.svg#" + p->name);
        }
    EXPECT_EQ(drawn, (std::vector<std::string>{"scene_7", "scene_10"}));
    GameObject* here = lab.obj(map + "visited/here");
    EXPECT_TRUE(here->activeSelf());
    EXPECT_EQ(here->get<UIRect>()->offset.x, lab.obj(map + "visited/pieces/scene_10")->get<UIRect>()->offset.x);
}

// The scripted run through the chapel, walked by its input script: from the
// statue the warden's dialog is read, bonfire 1 lit with E, scene_gate_1
// watched, and the opened east door leads into the puppet hall.
TEST(Bonfire, TheChapelRunFromTheStatueThroughTheGateSceneIntoThePuppetHall) {
    std::ifstream in(sourcePath("tests/data/bonfire_chapel.txt"));
    ASSERT_TRUE(in) << "tests/data/bonfire_chapel.txt";
    std::stringstream text;
    text << in.rdbuf();
    std::string err;
    auto script = parseInputScript(text.str(), "bonfire_chapel.txt", err);
    ASSERT_TRUE(script) << err;
    FireLab lab;
    lab.h.setScript(*script);
    ASSERT_TRUE(lab.h.loadRoom("scene_8"));
    std::vector<std::string> rooms{"scene_8"};
    for (int f = 0; f < 2400; ++f) {
        lab.h.step(1);
        if (lab.h.engine().currentRoom() != rooms.back()) rooms.push_back(lab.h.engine().currentRoom());
    }
    EXPECT_EQ(rooms, (std::vector<std::string>{"scene_8", "scene_gate_1", "scene_8", "scene_9_cutscene", "scene_9"}));
    EXPECT_TRUE(lab.vars().door_trig_1);
    GameObject* spot = lab.h.engine().scene().findAny("negative");
    ASSERT_NE(spot, nullptr);
    EXPECT_NEAR(lab.hero()->position().x, spot->position().x, 0.5f);
    EXPECT_TRUE(lab.hero()->get<PlayerMovement>()->standing);
}
