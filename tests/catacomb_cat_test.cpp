// The cat's way to the gold key, walked by the scripted player from a save in
// the deep stair (scene_51) with the morph ball: over the pit to the mouth
// of the crawl-way, into the cat and through it to the deepest ossuary
// (scene_50), where the room opens with the hero on its open floor; up the
// bone altar to the chest and the gold key, into the cat again and back
// through the crawl-way; out in the deep stair as the hero, over the pit and
// east into the hall of pendulums (scene_52). tests/data/cat_walk*.txt keep
// the walk as input scripts for the keys, the pad and touch; each replay
// must end the same way. Also the
// bell loft's crawl-way (scene_31) to the third heart potion, which only the
// hero takes from its chest, and the sunken ossuary's drain (scene_53), which
// drops the cat into the lower passage (scene_43).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/game.h"
#include "hero/HeroesManager.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "state/HeroVariables.h"
#include "tests/walker.h"
#include "world/ChestBehavior.h"

using namespace ew;
using namespace ew::game;

namespace {

using walk::Move;
using walk::where;

constexpr const char* kSave = "cat_walk.save.json";

// The save the walk starts from, put into the harness's store as a continue reads it.
void loadSave(Harness& h) {
    std::ifstream in(std::string(EMBERWHIP_SOURCE_DIR) + "/tests/data/" + kSave);
    ASSERT_TRUE(in) << kSave;
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json save = nlohmann::json::parse(text.str());
    Prefs& p = h.engine().prefs();
    for (auto& [key, value] : save.items()) {
        if (value.is_string()) p.setString(key, value.get<std::string>());
        else p.setInt(key, value.get<int>());
    }
}

// What the walk must show, frame by frame: who crawled through the two
// crawl-ways (the cat only), and the rooms in their order.
struct CatWatch {
    Engine& e;
    std::string rooms;
    bool heroInACrawlWay = false, catIn51 = false, catIn50 = false;

    void afterFrame() {
        const std::string room = e.currentRoom();
        if (rooms.empty() || rooms.substr(rooms.rfind(' ') + 1) != room) rooms += " " + room;
        GameObject* form = walk::hero(e);
        if (!form) return;
        const Vec2 at = form->position().xy();
        // The crawl-ways: 51 west of x 112 below y 80, 50 east of x 464 below y 80.
        const bool crawl51 = room == "scene_51" && at.x < 104 && at.y < 80;
        const bool crawl50 = room == "scene_50" && at.x > 472 && at.y < 80;
        if ((crawl51 || crawl50) && form->name == "Hero") heroInACrawlWay = true;
        if (crawl51 && form->name == "Cat") catIn51 = true;
        if (crawl50 && form->name == "Cat") catIn50 = true;
    }
};

void walkToTheKey(Harness& h, walk::Walker& walker) {
    // The continue opens the deep stair with the hero at the east door.
    for (int f = 0; f < 600 && h.engine().currentRoom() != "scene_51"; ++f) walker.stand(1);
    ASSERT_EQ(h.engine().currentRoom(), "scene_51");
    // West over the pit (224..256) to the crawl-way's mouth (x 112), into the
    // cat there, and through to the door to the deepest ossuary.
    ASSERT_TRUE(walker.through({{Move::Jump, 268}, {Move::Walk, 132}, {Move::Morph, 132}}, "gate_left")) << where(h.engine());
    walk::checkArrival(h, walker, "scene_50", "positive");
    // Up the bone altar (80..208, top 112) to the chest, the gold key, down
    // again, into the cat on the open floor and east through the crawl-way.
    ASSERT_TRUE(walker.through({{Move::Jump, 222}, {Move::Use, 150}, {Move::Walk, 260}, {Move::Morph, 430}}, "gate_right"))
        << where(h.engine());
    walk::checkArrival(h, walker, "scene_51", "negative");
    // Back as the hero: over the pit and out east.
    ASSERT_TRUE(walker.through({{Move::Jump, 212}}, "gate_right")) << where(h.engine());
    walk::checkArrival(h, walker, "scene_52", "negative");
}

void checkTheEnd(Harness& h, const CatWatch& w) {
    EXPECT_EQ(w.rooms, " Scene_enter_restart scene_51 scene_50 scene_51 scene_52");
    EXPECT_TRUE(w.catIn51);
    EXPECT_TRUE(w.catIn50);
    EXPECT_FALSE(w.heroInACrawlWay);
    Engine& e = h.engine();
    ASSERT_EQ(e.currentRoom(), "scene_52");
    GameObject* hero = e.scene().find("Hero");
    ASSERT_NE(hero, nullptr) << "not the hero at the end: " << where(e);
    EXPECT_TRUE(hero->get<PlayerMovement>()->standing);
    HeroVariables& hv = *e.scene().find("HeroVariables")->get<HeroVariables>();
    EXPECT_TRUE(hv.keyRedActive);
    EXPECT_EQ(hv.inventory, "morph_ball,gold_key");
    EXPECT_FALSE(hv.death);
}

}  // namespace

// The walk for each device, and its script.
struct Script {
    walk::Device device;
    const char* file;
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.file; }

class CatWalk : public ::testing::TestWithParam<Script> {};

TEST_P(CatWalk, TheCatFetchesTheGoldKeyThroughTheDeepStairsCrawlWay) {
    const Script& script = GetParam();
    Harness h(walk::options(script.device), registerGameTypes);
    h.engine().log().quiet = true;
    ASSERT_NO_FATAL_FAILURE(loadSave(h));
    ASSERT_TRUE(h.loadRoom("Scene_enter_restart"));
    CatWatch w{h.engine(), {}};
    walk::Walker walker(h, script.device);
    walker.afterFrame = [&] { w.afterFrame(); };
    ASSERT_NO_FATAL_FAILURE(walkToTheKey(h, walker));
    checkTheEnd(h, w);
    if (walk::recordingAsked()) {
        ASSERT_TRUE(walk::writeRecording(
            script.file, std::string("Scene_enter_restart --prefs /tmp/cat_walk.save.json"),
            "# The cat's way to the gold key (tests/catacomb_cat_test.cpp records it): from a save in the deep\n"
            "# stair (scene_51) with the morph ball, over the pit, into the cat at the crawl-way (the right\n"
            "# Shift, the pad's right shoulder or a tap on the form icon) and through it to the deepest ossuary\n"
            "# (scene_50); the gold key from the chest on the bone altar, into the cat again and back; out of\n"
            "# the deep stair as the hero, east into scene_52" + walk::playedBy(script.device) + ".\n"
            "# The game writes to the save it is given, so play it on a copy:\n"
            "#   cp tests/data/cat_walk.save.json /tmp/cat_walk.save.json\n",
            "# It ends in scene_52 with the hero standing at its `negative` and the gold key found.\n", walker));
    }
}

TEST_P(CatWalk, TheRecordedWalkEndsWithTheGoldKeyInTheHallOfPendulums) {
    const Script& script = GetParam();
    auto recording = walk::readRecording(script.file);
    ASSERT_TRUE(recording);
    Harness h(walk::options(script.device), registerGameTypes);
    h.engine().log().quiet = true;
    ASSERT_NO_FATAL_FAILURE(loadSave(h));
    h.setScript(std::move(recording->events));
    ASSERT_TRUE(h.loadRoom("Scene_enter_restart"));
    CatWatch w{h.engine(), {}};
    for (int f = 0; f < recording->frames && !::testing::Test::HasFatalFailure(); ++f) {
        h.step(1);
        w.afterFrame();
    }
    checkTheEnd(h, w);
}

INSTANTIATE_TEST_SUITE_P(Devices, CatWalk,
                         ::testing::Values(Script{walk::Device::Keys, "cat_walk.txt"},
                                           Script{walk::Device::Pad, "cat_walk_pad.txt"},
                                           Script{walk::Device::Touch, "cat_walk_touch.txt"}),
                         [](const ::testing::TestParamInfo<Script>& p) { return walk::deviceName(p.param.device); });

// Opens a room with the morph ball (and the ring) owned: the icon is up and
// charged from the room's first frame.
void enterAsCatOwner(Harness& h, const char* room) {
    ASSERT_TRUE(h.loadRoom(room));
    h.step(2);
    auto* hv = h.engine().scene().find("HeroVariables")->get<HeroVariables>();
    hv->morphActive = true;
    hv->doubleJumpActive = true;
    ASSERT_TRUE(h.loadRoom(room));
    h.step(2);
}

TEST(CatacombCat, TheBellLoftsCrawlWayLeadsTheCatToTheThirdPotion) {
    Harness h(Harness::Options{"", "", 0x31}, registerGameTypes);
    h.engine().log().quiet = true;
    ASSERT_NO_FATAL_FAILURE(enterAsCatOwner(h, "scene_31"));
    ChestBehavior* area = h.engine().scene().find("Chest")->findPath("chestArea")->get<ChestBehavior>();
    walk::Walker walker(h);
    // Up the ledges to the gallery (352), into the cat before the crawl-way
    // (672..752, 16 high) and through it into the hidden chamber.
    const std::vector<walk::Step> way = {{Move::Jump, 336}, {Move::Jump, 370}, {Move::Jump, 332}, {Move::Jump, 370},
                                         {Move::Jump, 332}, {Move::Jump, 446}, {Move::Walk, 640}, {Move::Morph, 640},
                                         {Move::Walk, 824}, {Move::Use, 824}};
    ASSERT_TRUE(walker.cross(way, std::nullopt)) << where(h.engine());
    GameObject* cat = walk::hero(h.engine());
    ASSERT_EQ(cat->name, "Cat");
    EXPECT_NEAR(cat->position().y, 352, 1) << where(h.engine());
    // The cat at the chest opens nothing.
    EXPECT_FALSE(area->nearChest);
    HeroVariables& hv = *h.engine().scene().find("HeroVariables")->get<HeroVariables>();
    EXPECT_FALSE(hv.potionLvlThreeActive);
    // There is room to stand up: the hero opens it.
    ASSERT_TRUE(walker.cross({{Move::Morph, 824}, {Move::Use, 824}}, std::nullopt)) << where(h.engine());
    EXPECT_TRUE(hv.potionLvlThreeActive);
    EXPECT_EQ(hv.totalHearts, 4);
    EXPECT_EQ(h.engine().currentRoom(), "scene_31");
}

TEST(CatacombCat, TheSunkenOssuarysDrainDropsTheCatIntoTheLowerPassage) {
    Harness h(Harness::Options{"", "", 0x53}, registerGameTypes);
    h.engine().log().quiet = true;
    ASSERT_NO_FATAL_FAILURE(enterAsCatOwner(h, "scene_53"));
    walk::Walker walker(h);
    // Into the cat on the east landing (160), down the step (752..816, 112)
    // to the nave's floor (64), and back east under the drain's lintel
    // (752..880, 16 high) into its shaft (832..864).
    ASSERT_TRUE(walker.cross({{Move::Walk, 900}, {Move::Morph, 900}, {Move::Drop, 720}}, std::nullopt)) << where(h.engine());
    EXPECT_NEAR(walk::hero(h.engine())->position().y, 64, 1) << where(h.engine());
    ASSERT_TRUE(walker.through({}, "drain_down")) << where(h.engine());
    h.step(walk::kSettle);
    // The lower passage, on the shelf under its vault where the drain lets one fall in.
    EXPECT_EQ(h.engine().currentRoom(), "scene_43");
    GameObject* entry = h.engine().scene().findAny("altposX");
    ASSERT_NE(entry, nullptr);
    EXPECT_NEAR(walk::hero(h.engine())->position().x, entry->position().x, 0.5f) << where(h.engine());
    EXPECT_NEAR(walk::hero(h.engine())->position().y, entry->position().y, 1.f) << where(h.engine());
}
