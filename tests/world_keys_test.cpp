// Locks, walls and the gate-opening rooms: a key opens every lock of its
// colour once and for good (kept by a save, lost by a continue from before
// it), a lock without its key tells so once per visit, a wall is gone whenever
// its bonfire burns, and the chapel's gate room opens its gate and goes home.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/room_library.h"
#include "platform/headless/harness.h"
#include "state/HeroVariables.h"
#include "tests/recording_audio.h"
#include "world/KeyTriggerBehavior.h"
#include "world/WallBehavior.h"

using namespace ew;
using namespace ew::game;

namespace {

// A floor 16 high with the hero on it at x 100, a lock of each colour across
// it at 300, 500 and 700, five walls named after the bonfires and one with any
// other name, and a dialog that tells that the way is locked.
const char* kLab = R"({
  "gravity": [0, -320],
  "tiles": {"tileset": "catacombs", "origin": [0, 0], "size": 16, "layer": "Platforms", "tag": "Solid",
            "rows": ["################################################################################"]},
  "objects": [
    {"prefab": "HeroVariables"},
    {"prefab": "LevelDetails", "fields": {"LevelDetails": {"currentSceneName": "lock_lab", "currentLevelNum": 30}}},
    {"prefab": "LocalFadeCanvas"},
    {"prefab": "Hero", "position": [100, 16]},
    {"prefab": "Canvas"},
    {"prefab": "ObjectPool"},
    {"prefab": "Dialog", "name": "Notice",
     "behaviours": [{"type": "CutsceneManager", "hero": "Hero", "cutscene": "Notice/dialogGUI/cutscene",
                     "dialogGUI": "Notice/dialogGUI", "level": "LevelDetails", "gui": "Canvas"}],
     "set": {"dialogGUI/cutscene": {"fields": {"CutsceneBehavior": {"strings": ["Locked."]}}}}},
    {"prefab": "Lock", "name": "lock_green", "position": [300, 40], "fields": {"KeyTriggerBehavior": {"key_name": "key_green", "cutscene": "Notice"}}},
    {"prefab": "Lock", "name": "lock_blue", "position": [500, 40], "fields": {"KeyTriggerBehavior": {"key_name": "key_blue", "cutscene": "Notice"}}},
    {"prefab": "Lock", "name": "lock_red", "position": [700, 40], "fields": {"KeyTriggerBehavior": {"key_name": "key_red", "cutscene": "Notice"}}},
    {"prefab": "FireWall", "name": "wall_1", "position": [1000, 40], "fields": {"WallBehavior": {"name": "door_trig_1"}}},
    {"prefab": "FireWall", "name": "wall_2", "position": [1040, 40], "fields": {"WallBehavior": {"name": "door_trig_2"}}},
    {"prefab": "FireWall", "name": "wall_3", "position": [1080, 40], "fields": {"WallBehavior": {"name": "door_trig_3"}}},
    {"prefab": "FireWall", "name": "wall_4", "position": [1120, 40], "fields": {"WallBehavior": {"name": "door_trig_4"}}},
    {"prefab": "FireWall", "name": "wall_5", "position": [1160, 40], "fields": {"WallBehavior": {"name": "door_trig_5"}}},
    {"prefab": "FireWall", "name": "wall_other", "position": [1200, 40], "fields": {"WallBehavior": {"name": "door_trig_6"}}}
  ]
})";

class KeysLab : public ::testing::Test {
protected:
    Harness h{Harness::Options{"", "", 19}, registerGameTypes};
    std::vector<test::RecordingAudio::Play> plays;

    KeysLab() {
        h.engine().log().quiet = true;
        auto audio = std::make_unique<test::RecordingAudio>();
        audio->log = &plays;
        h.engine().setAudio(std::move(audio));
    }
    void enter() {
        h.engine().scene().clearRoom();
        ASSERT_TRUE(h.engine().rooms().loadFromText("lock_lab", kLab, h.engine()));
        h.step(3);
    }
    GameObject* obj(const std::string& path) { return h.engine().scene().findPath(path); }
    HeroVariables& vars() { return *h.engine().scene().find("HeroVariables")->get<HeroVariables>(); }
    bool barred(const std::string& lock) { return obj(lock + "/lockBars")->activeSelf(); }
    bool noticeShown() { return obj("Notice/dialogGUI")->activeSelf(); }
    bool held() { return h.engine().scene().find("Hero")->get<PlayerMovement>()->onhold; }
    int sounds(const char* clip) {
        return int(std::count_if(plays.begin(), plays.end(), [&](auto& p) { return p.clip == clip; }));
    }
    int unlockSounds() { return sounds("sound/gate_grind.wav"); }
    // The hero walks into a lock's area (set down just in front of its bars) and out again.
    void walkInto(const std::string& lock) {
        h.engine().scene().find("Hero")->setPosition(Vec2{obj(lock)->position().x - 28, 16});
        h.step(5);
    }
    void walkAway() {
        h.engine().scene().find("Hero")->setPosition(Vec2{100, 16});
        h.step(5);
    }
    // A save at a statue of a game under way ("firstrun" is written by a new game).
    void saveHere() {
        h.engine().prefs().setString("firstrun", "true");
        vars().savePosition("scene_8");
        ASSERT_TRUE(h.engine().savePrefs());
    }
};

}  // namespace

TEST_F(KeysLab, AKeyOpensItsLockOnceAndForEveryLockOfItsColour) {
    struct Case {
        const char* lock;
        bool HeroVariables::*owned;
        bool HeroVariables::*opened;
    } cases[] = {{"lock_green", &HeroVariables::keyGreenActive, &HeroVariables::keyGreenUnlocked},
                 {"lock_blue", &HeroVariables::keyBlueActive, &HeroVariables::keyBlueUnlocked},
                 {"lock_red", &HeroVariables::keyRedActive, &HeroVariables::keyRedUnlocked}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        enter();
        vars().*c.owned = true;
        plays.clear();
        walkInto(c.lock);
        EXPECT_TRUE(vars().*c.opened);
        EXPECT_FALSE(barred(c.lock));
        EXPECT_TRUE(obj(std::string(c.lock) + "/lockBurst")->activeSelf());
        EXPECT_EQ(unlockSounds(), 1);
        EXPECT_FALSE(noticeShown());
        walkAway();
        walkInto(c.lock);
        EXPECT_EQ(unlockSounds(), 1) << "an open lock opens only once";
        // The other colours are untouched; the room entered again finds this one open.
        enter();
        EXPECT_FALSE(barred(c.lock));
        for (const Case& other : cases)
            if (&other != &c) {
                EXPECT_TRUE(barred(other.lock)) << other.lock;
            }
        vars().*c.owned = false;
        vars().*c.opened = false;
    }
}

TEST_F(KeysLab, AnOpenedLockStaysOpenAfterASaveAndIsShutAgainByAContinueFromBeforeIt) {
    enter();
    vars().keyGreenActive = true;
    saveHere();  // the key, but not the lock yet
    walkInto("lock_green");
    ASSERT_FALSE(barred("lock_green"));

    vars().ContinueGame();  // back to the save before the lock opened
    enter();
    EXPECT_TRUE(vars().keyGreenActive);
    EXPECT_TRUE(barred("lock_green"));

    walkInto("lock_green");
    saveHere();
    vars().ContinueGame();
    enter();
    EXPECT_FALSE(barred("lock_green"));
}

TEST_F(KeysLab, ALockWithoutItsKeyTellsSoOncePerVisit) {
    enter();
    walkInto("lock_blue");
    EXPECT_TRUE(noticeShown());
    EXPECT_TRUE(held());
    EXPECT_TRUE(barred("lock_blue"));
    EXPECT_FALSE(vars().keyBlueUnlocked);
    obj("Notice")->call("hideCutscene");
    h.step(2);
    ASSERT_FALSE(noticeShown());
    walkAway();
    walkInto("lock_blue");
    walkInto("lock_red");
    EXPECT_FALSE(noticeShown()) << "told once in this visit";
    EXPECT_FALSE(held());
    enter();  // a new visit tells again
    walkInto("lock_red");
    EXPECT_TRUE(noticeShown());
}

TEST_F(KeysLab, TheCatWalksPastALockAndALockGivenItsStateInTheRoomDataKeepsItsBars) {
    enter();
    vars().keyGreenActive = vars().keyGreenUnlocked = true;
    GameObject* lock = obj("lock_green");
    KeyTriggerBehavior* k = lock->get<KeyTriggerBehavior>();
    // A lock that arrives with its game state already known skips the start-up check.
    auto copy = h.engine().rooms().instantiatePrefab("Lock", h.engine());
    ASSERT_TRUE(copy);
    copy->get<KeyTriggerBehavior>()->variables = k->variables;
    copy->get<KeyTriggerBehavior>()->key_name = "key_green";
    GameObject* placed = h.engine().scene().add(copy);
    h.step(1);
    EXPECT_TRUE(placed->findPath("lockBars")->activeSelf());

    enter();
    vars().keyBlueActive = true;
    GameObject cat("Cat");
    cat.tag = "Player";
    obj("lock_blue")->get<KeyTriggerBehavior>()->onTriggerEnter(cat);
    EXPECT_FALSE(vars().keyBlueUnlocked);
    EXPECT_TRUE(barred("lock_blue"));
}

TEST_F(KeysLab, AWallIsGoneWheneverTheBonfireOfItsNameBurns) {
    for (int lit = 1; lit <= 5; ++lit) {
        SCOPED_TRACE("bonfire " + std::to_string(lit));
        enter();
        *bonfireFlag(vars(), "door_trig_" + std::to_string(lit)) = true;
        enter();
        for (int w = 1; w <= 5; ++w)
            EXPECT_EQ(obj("wall_" + std::to_string(w) + "/fireWallStones")->activeSelf(), w != lit) << "wall " << w;
        EXPECT_TRUE(obj("wall_other/fireWallStones")->activeSelf());
        *bonfireFlag(vars(), "door_trig_" + std::to_string(lit)) = false;
    }
    // Kept by a save: a continue finds the wall gone.
    enter();
    vars().door_trig_3 = true;
    saveHere();
    vars().door_trig_3 = false;
    vars().ContinueGame();
    enter();
    EXPECT_FALSE(obj("wall_3/fireWallStones")->activeSelf());
}

// The chapel's gate room: the seal holds for 2 s, then breaks with the unlock
// sound while both halves slide apart to their marks and stop there with the
// slam; 2 s
// later the screen darkens and the chapel loads a second after, "roomId" 8
// leaving the hero where the chapel's data put him, by the bonfire.
TEST_F(KeysLab, TheChapelsGateRoomOpensItsGateAndGoesHome) {
    h.engine().prefs().setInt("roomId", 0);
    ASSERT_TRUE(h.loadRoom("scene_gate_1"));
    GameObject* left = obj("halfLeft");
    GameObject* right = obj("halfRight");
    const float l0 = left->position().x, r0 = right->position().x;
    h.step(114);  // 1.9 s
    EXPECT_TRUE(obj("seal")->activeSelf());
    EXPECT_EQ(left->position().x, l0);
    EXPECT_EQ(unlockSounds(), 0);
    h.step(12);  // 2.1 s
    EXPECT_FALSE(obj("seal")->activeSelf());
    EXPECT_TRUE(obj("sealBurst")->activeSelf());
    EXPECT_LT(left->position().x, l0);
    EXPECT_GT(right->position().x, r0);
    EXPECT_EQ(unlockSounds(), 1);
    EXPECT_EQ(sounds("sound/gate_slam.wav"), 0);
    h.step(100);  // 3.8 s: open, and no farther than the marks
    EXPECT_FLOAT_EQ(left->position().x, obj("halfLeftOpen")->position().x);
    EXPECT_FLOAT_EQ(right->position().x, obj("halfRightOpen")->position().x);
    EXPECT_EQ(sounds("sound/gate_slam.wav"), 1);
    EXPECT_EQ(h.engine().currentRoom(), "scene_gate_1");
    h.step(66);  // 4.9 s: darkening, not gone yet
    EXPECT_EQ(h.engine().currentRoom(), "scene_gate_1");
    h.step(12);  // 5.1 s
    EXPECT_EQ(h.engine().currentRoom(), "scene_8");
    EXPECT_EQ(h.engine().prefs().getInt("roomId", -1), 8);
    h.step(30);
    GameObject* hero = h.engine().scene().find("Hero");
    EXPECT_NEAR(hero->position().x, 440, 0.5f);
}
