// Save statues in the real rooms: scene_2's statue saves "scene_2", holds the
// hero while its sign shows and lets him go 1.5 s later; a continue brings
// the hero back to scene_2 beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "platform/render/ui.h"
#include "state/HeroVariables.h"
#include "state/SaveGameBehavior.h"
#include "temp_folder.h"

using namespace ew;
using ew::game::HeroVariables;
using ew::game::PlayerMovement;
using ew::game::SaveGameBehavior;

namespace {

struct StatueRoom {
    Harness h;

    // `savePath` empty: the save is kept in memory.
    explicit StatueRoom(const std::string& savePath = "")
        : h(Harness::Options{"", savePath, 1}, [](Registry& r) { game::registerGameTypes(r); }) {
        h.engine().log().quiet = true;
        EXPECT_TRUE(h.loadRoom("scene_2"));
        h.step(2);
    }
    GameObject& obj(const char* name) {
        GameObject* o = h.engine().scene().findPath(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    HeroVariables& vars() { return *obj("HeroVariables").get<HeroVariables>(); }
    SaveGameBehavior& statue() { return *obj("save_statue").get<SaveGameBehavior>(); }
    bool held() { return obj("Hero").get<PlayerMovement>()->onhold; }
    void seconds(double s) { h.step(int(s * 60 + 0.5)); }
    void pressUse() {
        h.input().keys.insert("e");
        h.step(1);
        h.input().keys.erase("e");
    }
    // Stands the hero on the floor at the statue and lets the trigger notice him.
    void walkToStatue() {
        Vec3 at = obj("save_statue").position();
        obj("Hero").setPosition({at.x, 64, 0});
        h.step(3);
    }
};

TEST(SaveStatue, SavingWritesTheRoomRefillsHealthAndHoldsTheHeroForOneAndAHalfSeconds) {
    StatueRoom room;
    HeroVariables& v = room.vars();
    v.whipActive = true;
    v.keyGreenActive = true;
    v.inventory = "whip,green_key";
    v.totalHearts = 4;
    v.hearts = 1;
    room.walkToStatue();
    ASSERT_TRUE(room.statue().nearStatue);

    room.pressUse();

    Prefs& prefs = room.h.engine().prefs();
    EXPECT_EQ(prefs.getString("roomname"), "scene_2");
    EXPECT_EQ(prefs.getInt("whipActive", 0), 1);
    EXPECT_EQ(prefs.getInt("keyGreenActive", 0), 1);
    EXPECT_EQ(prefs.getString("items"), "whip,green_key");
    EXPECT_EQ(v.hearts, 4);
    EXPECT_TRUE(room.held());
    EXPECT_TRUE(room.obj("save_statue/sign").activeSelf());
    EXPECT_TRUE(room.obj("save_statue/effect").activeSelf());

    room.seconds(1.4);
    EXPECT_TRUE(room.held());
    room.seconds(0.15);
    EXPECT_FALSE(room.held());
    EXPECT_FALSE(room.obj("save_statue/sign").activeSelf());
    EXPECT_FALSE(room.obj("save_statue/effect").activeSelf());
}

TEST(SaveStatue, AwayFromTheStatueTheUseInputSavesNothing) {
    StatueRoom room;
    room.obj("Hero").setPosition({500, 64, 0});
    room.h.step(3);
    room.vars().hearts = 1;
    room.pressUse();
    EXPECT_FALSE(room.h.engine().prefs().hasKey("roomname"));
    EXPECT_EQ(room.vars().hearts, 1);
    EXPECT_FALSE(room.held());
}

// Only the hero on foot enables saving; leaving with either form disables it.
TEST(SaveStatue, TheCatCannotSaveAndEitherFormLeaving) {
    StatueRoom room;
    SaveGameBehavior& s = room.statue();
    GameObject& hero = room.obj("Hero");
    GameObject& cat = room.obj("Cat");
    s.onTriggerEnter(cat);
    EXPECT_FALSE(s.nearStatue);
    for (GameObject* leaving : {&hero, &cat}) {
        s.onTriggerEnter(hero);
        EXPECT_TRUE(s.nearStatue);
        s.onTriggerExit(*leaving);
        EXPECT_FALSE(s.nearStatue) << leaving->name;
    }
}

// A touch build shows the save button while the hero stands at the statue;
// the room binds its click to the statue's save.
TEST(SaveStatue, TheTouchSaveButtonShowsAtTheStatueAndSaves) {
    StatueRoom room;
    room.statue().mobile = true;
    GameObject& button = room.obj("Canvas/saveBtn");
    EXPECT_FALSE(button.activeSelf());
    room.walkToStatue();
    EXPECT_TRUE(button.activeSelf());
    button.get<UIButton>()->click();
    EXPECT_EQ(room.h.engine().prefs().getString("roomname"), "scene_2");
    EXPECT_TRUE(room.held());
    room.obj("Hero").setPosition({500, 64, 0});
    room.h.step(3);
    EXPECT_FALSE(button.activeSelf());
}

TEST(SaveStatue, AContinueAfterSavingResumesInTheRoomBesideTheStatue) {
    StatueRoom room;
    room.h.engine().prefs().setString("firstrun", "true");
    room.walkToStatue();
    room.pressUse();
    room.seconds(2);
    room.obj("Hero").setPosition({800, 64, 0});  // walked on before dying

    room.vars().ContinueGame();
    room.seconds(1.2);

    ASSERT_EQ(room.h.engine().currentRoom(), "scene_2");
    room.h.step(2);
    Vec3 hero = room.obj("Hero").position();
    Vec3 statue = room.obj("save_statue").position();
    EXPECT_LT(std::abs(hero.x - statue.x), 96.f);
    EXPECT_NEAR(hero.y, 64.f, 2.f);
}

}  // namespace

// A save that cannot be written: the statue shows its notice instead of the
// sign, the log names the file, and the save from before stays as it was.
TEST(SaveStatue, ASaveThatCannotBeWrittenIsShownAndTheOldSaveStays) {
    test::TempFolder dir("statue_unsaved");
    dir.write("save.json", "{\"roomname\": \"scene_1\"}");
    StatueRoom room(dir.file("save.json"));
    room.h.step(2);
    const std::string before = dir.read("save.json");
    std::filesystem::create_directory(dir.file("save.json.tmp"));  // nothing can be written (even as root)
    room.walkToStatue();
    room.pressUse();

    EXPECT_TRUE(room.obj("save_statue/unsaved").activeInHierarchy());
    EXPECT_FALSE(room.obj("save_statue/sign").activeSelf());
    EXPECT_TRUE(room.held());
    bool logged = false;
    for (const std::string& l : room.h.engine().log().lines())
        logged |= l.find("the statue could not save the game") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(dir.read("save.json"), before);

    room.seconds(1.6);
    EXPECT_FALSE(room.obj("save_statue/unsaved").activeSelf());
    EXPECT_FALSE(room.held());
    // Once the folder can be written again, the next frame's save goes through.
    std::filesystem::remove(dir.file("save.json.tmp"));
    room.h.step(1);
    EXPECT_NE(dir.read("save.json").find("scene_2"), std::string::npos);
}
