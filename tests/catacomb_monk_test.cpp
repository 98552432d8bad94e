// The monk's wing of the catacombs and the bell loft, walked by the scripted
// player: every side door of the monk's chamber (17), the cloister (18) and the
// monk's ossuary (19) with the whip owned, so the skeletons are out; on the way
// the chamber's stair up to the door to scene_27, the cloister's lift gallery
// and the ossuary's heart potion; the cloister's shaft down to the
// bonfire chapel (8); and the bell loft's hidden chamber (31), which the hero
// on foot cannot reach even with the ring: only the cat fits the crawl-way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/room_library.h"
#include "platform/headless/harness.h"
#include "state/HeroVariables.h"
#include "tests/walker.h"
#include "world/ChestBehavior.h"

using namespace ew;
using namespace ew::game;

namespace {

using walk::Leg;
using walk::Move;
using walk::Step;
using walk::where;

HeroVariables* state(Harness& h) {
    GameObject* o = h.engine().scene().find("HeroVariables");
    return o ? o->get<HeroVariables>() : nullptr;
}

// From the cloister's statue round the wing and back. The cloister: its shaft
// 448..480 (jumped both ways) and the ledges 688..768 and 576..656 (tops 112 to
// 208) up to the lift gallery 800..1088 (256). The chamber: the ledges 224..304
// and 336..416 (tops 112 to 304) up the stair to the shelf 32..192 (352) with
// the door to scene_27. The ossuary: the sunken nave 352..560 (floor 32), its
// step 560..592 (64) and the bone altar 592..768 (96) with the chest at 704.
const std::vector<Leg> kWing = {
    {"scene_18", {}, "gate_left", "scene_17", "positive"},
    {"scene_17",
     {{Move::Jump, 336}, {Move::Jump, 302}, {Move::Jump, 340}, {Move::Jump, 302}, {Move::Jump, 340}, {Move::Jump, 226},
      {Move::Walk, 120}},
     "gate_right", "scene_18", "negative", 352},
    {"scene_18", {{Move::Jump, 424}}, "gate_right", "scene_19", "negative"},
    {"scene_19", {{Move::Jump, 540}, {Move::Jump, 578}, {Move::Use, 704}, {Move::Jump, 372}}, "gate_left", "scene_18",
     "positive"},
    {"scene_18",
     {{Move::Jump, 656}, {Move::Jump, 690}, {Move::Jump, 652}, {Move::Jump, 766}, {Move::Walk, 1000}, {Move::Jump, 504}},
     "gate_left", "scene_17", "positive", 256},
};

TEST(CatacombMonk, TheWingsDoorsLeadRoundAndTheOssuaryGivesTheFirstPotion) {
    Harness h(Harness::Options{"", "", 0x17}, registerGameTypes);
    h.engine().log().quiet = true;
    ASSERT_NO_FATAL_FAILURE(walk::enterOwning(h, "scene_18", true));
    state(h)->bossMonkDefeated = true;  // the chamber itself, not its fight
    walk::Walker walker(h);
    bool climbed = false;
    float climb = 0;
    walker.afterFrame = [&] {
        GameObject* hero = walk::hero(h.engine());
        auto* pm = hero ? hero->get<PlayerMovement>() : nullptr;
        if (climb > 0 && pm && pm->standing && std::abs(hero->position().y - climb) < 1.f) climbed = true;
    };
    for (const Leg& leg : kWing) {
        SCOPED_TRACE(std::string(leg.room) + " " + leg.gate + " -> " + leg.next);
        ASSERT_EQ(h.engine().currentRoom(), leg.room);
        climb = leg.climb;
        climbed = false;
        ASSERT_TRUE(walker.through(leg.steps, leg.gate)) << where(h.engine());
        if (leg.climb > 0) {
            EXPECT_TRUE(climbed) << leg.room << ": never stood at height " << leg.climb;
        }
        climb = 0;
        ASSERT_NO_FATAL_FAILURE(walk::checkArrival(h, walker, leg.next, leg.entry));
    }
    HeroVariables* hv = state(h);
    EXPECT_TRUE(hv->potionLvlOneActive);
    EXPECT_EQ(hv->totalHearts, 4);
    EXPECT_GT(hv->hearts, 0);
}

// The shaft in the cloister floor drops the hero into the bonfire chapel,
// where he lands on its "altposX".
TEST(CatacombMonk, TheCloisterShaftDropsIntoTheBonfireChapel) {
    Harness h(Harness::Options{"", "", 0x18}, registerGameTypes);
    h.engine().log().quiet = true;
    const auto rooms = h.engine().rooms().roomNames();
    if (std::find(rooms.begin(), rooms.end(), "scene_8") == rooms.end())
        GTEST_SKIP() << "scene_8 (the bonfire chapel) is not built yet: the drop from the cloister has nowhere to land";
    ASSERT_NO_FATAL_FAILURE(walk::enterOwning(h, "scene_18", true));
    walk::Walker walker(h);
    ASSERT_TRUE(walker.through({}, "shaft_down")) << where(h.engine());
    walk::checkArrival(h, walker, "scene_8", "altposX");
}

// In the bell loft the hero climbs the ledges to the gallery under the bells
// and pushes into the crawl-way's mouth, jumping and double jumping there: he
// stays out of it, and the chest in the chamber behind never has him at it. Set down in the chamber (where
// one arrives from the lift of the fallen) he reaches it at once.
TEST(CatacombMonk, TheBellLoftsPotionLiesBeyondTheHeroOnFoot) {
    Harness h(Harness::Options{"", "", 0x31}, registerGameTypes);
    h.engine().log().quiet = true;
    ASSERT_NO_FATAL_FAILURE(walk::enterOwning(h, "scene_31", true));
    GameObject* chest = h.engine().scene().find("Chest");
    ASSERT_NE(chest, nullptr);
    ChestBehavior* area = chest->findPath("chestArea")->get<ChestBehavior>();
    ASSERT_NE(area, nullptr);

    walk::Walker walker(h);
    // The ledges 368..448 and 256..336 (tops 112 to 304) up to the gallery
    // from 480 (352).
    const std::vector<Step> climb = {{Move::Jump, 336}, {Move::Jump, 370}, {Move::Jump, 332},
                                     {Move::Jump, 370}, {Move::Jump, 332}, {Move::Jump, 446},
                                     {Move::Walk, 600}};
    ASSERT_TRUE(walker.cross(climb, std::nullopt)) << where(h.engine());
    GameObject* hero = walk::hero(h.engine());
    ASSERT_NEAR(hero->position().y, 352, 1.f) << "not on the gallery: " << where(h.engine());

    // Then at the crawl-way's mouth (672) for four seconds: pushing east,
    // jumping and double jumping.
    bool everNear = false;
    float furthest = 0;
    h.input().forcedAxes["Horizontal"] = 1;
    for (int f = 0; f < 240; ++f) {
        const int t = f % 60;
        if (t == 0 || t == 20) h.input().forcedButtons.insert("Jump");
        if (t == 16 || t == 40) h.input().forcedButtons.erase("Jump");
        h.step(1);
        everNear = everNear || area->nearChest;
        furthest = std::max(furthest, hero->position().x);
    }
    h.input().forcedAxes.erase("Horizontal");
    h.input().forcedButtons.erase("Jump");
    EXPECT_GT(furthest, 660) << "never came to the crawl-way";
    EXPECT_LT(furthest, 672) << "the hero got into the crawl-way";
    EXPECT_FALSE(everNear) << "the hero on foot reached the potion chest";
    EXPECT_FALSE(state(h)->potionLvlThreeActive);

    GameObject* altpos = h.engine().scene().findAny("altposX");
    ASSERT_NE(altpos, nullptr);
    hero->setPosition(altpos->position().xy());
    ASSERT_TRUE(walker.cross({{Move::Walk, chest->position().x}}, std::nullopt)) << where(h.engine());
    walker.stand(10);
    EXPECT_TRUE(area->nearChest) << where(h.engine());
}

}  // namespace
