// The deep catacombs, rooms 50 to 54, walked by the scripted player with the
// whip owned (the skeletons are out): from the gate room (54) west through the
// sunken ossuary (53) and the hall of pendulums (52) into the deep stair (51)
// and back east through every side door to 54; the deep stair's flight up to
// the door to the gitanes crypt and its pit down into the lift of the fallen
// (41); and the crawl-way to the deepest ossuary (50), which the hero on foot
// does not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "state/HeroVariables.h"
#include "tests/walker.h"

using namespace ew;
using namespace ew::game;

namespace {

using walk::Leg;
using walk::Move;
using walk::Step;
using walk::where;

// Jump points sit 10 to 14 units short of the edge they clear:
// 54: the broken floor 416..448 and the tomb 256..320 (top 112);
// 53: the bier 448..512 (112), the west step 160..224 (112) and landing (160),
//     east the step 736..800 (112) and landing (160);
// 52: the pits 288..320 and 576..608, the plinth 416..464 (144).
const std::vector<Leg> kDeep = {
    {"scene_54", {{Move::Jump, 458}, {Move::Jump, 332}}, "gate_left", "scene_53", "positive"},
    {"scene_53", {{Move::Jump, 524}, {Move::Jump, 236}, {Move::Jump, 172}}, "gate_left", "scene_52", "positive"},
    {"scene_52", {{Move::Jump, 618}, {Move::Jump, 476}, {Move::Jump, 330}}, "gate_left", "scene_51", "positive"},
    {"scene_51", {}, "gate_right", "scene_52", "negative"},
    {"scene_52", {{Move::Jump, 278}, {Move::Jump, 404}, {Move::Jump, 566}}, "gate_right", "scene_53", "negative"},
    {"scene_53", {{Move::Jump, 436}, {Move::Jump, 724}, {Move::Jump, 788}}, "gate_right", "scene_54", "negative"},
};

TEST(CatacombDeep, TheSideDoorsLeadWestToTheDeepStairAndBack) {
    Harness h(Harness::Options{"", "", 0x54}, registerGameTypes);
    h.engine().log().quiet = true;
    ASSERT_NO_FATAL_FAILURE(walk::enterOwning(h, "scene_54", false));
    walk::Walker walker(h);
    for (const Leg& leg : kDeep) {
        SCOPED_TRACE(std::string(leg.room) + " " + leg.gate + " -> " + leg.next);
        ASSERT_EQ(h.engine().currentRoom(), leg.room);
        ASSERT_TRUE(walker.through(leg.steps, leg.gate)) << where(h.engine());
        ASSERT_NO_FATAL_FAILURE(walk::checkArrival(h, walker, leg.next, leg.entry));
    }
}

// From the foot of the deep stair the flight of slabs (each 48 up and 48 west
// of the last: 544..592 at 112, then 496..544 at 160 ... up to the landing
// 32..304 at 400) is climbed with single jumps to the door to the gitanes
// crypt (while that room has no file, to the landing just short of the door).
TEST(CatacombDeep, TheDeepStairClimbsToTheGitanesCryptsDoor) {
    Harness h(Harness::Options{"", "", 0x51}, registerGameTypes);
    h.engine().log().quiet = true;
    ASSERT_NO_FATAL_FAILURE(walk::enterOwning(h, "scene_51", false));
    walk::Walker walker(h);
    const std::vector<Step> climb = {{Move::Jump, 604}, {Move::Jump, 556}, {Move::Jump, 508}, {Move::Jump, 460},
                                     {Move::Jump, 412}, {Move::Jump, 364}, {Move::Jump, 316}};
    if (walk::roomBuilt(h, "scene_61")) {
        ASSERT_TRUE(walker.through(climb, "gate_up")) << where(h.engine());
        walk::checkArrival(h, walker, "scene_61", "negative");
        return;
    }
    // No room behind the door yet: up to just short of it, standing on the landing.
    std::vector<Step> toDoor = climb;
    toDoor.push_back({Move::Walk, 64});
    ASSERT_TRUE(walker.cross(toDoor, std::nullopt)) << where(h.engine());
    walker.stand(walk::kSettle);
    GameObject* hero = walk::hero(h.engine());
    EXPECT_TRUE(hero->get<PlayerMovement>()->standing) << where(h.engine());
    EXPECT_NEAR(hero->position().y, 400, 1.f) << "not on the top landing: " << where(h.engine());
    EXPECT_LT(hero->position().x, 80) << where(h.engine());
}

// The pit under the landing drops into the lift of the fallen at "altposX".
TEST(CatacombDeep, TheDeepStairsPitDropsIntoTheLiftOfTheFallen) {
    Harness h(Harness::Options{"", "", 0x41}, registerGameTypes);
    h.engine().log().quiet = true;
    if (!walk::roomBuilt(h, "scene_41"))
        GTEST_SKIP() << "scene_41 (the lift of the fallen) is not built yet: the deep stair's pit has nowhere to land";
    ASSERT_NO_FATAL_FAILURE(walk::enterOwning(h, "scene_51", false));
    walk::Walker walker(h);
    // Under the stair's first slab (96..112) and let go over the pit 224..256.
    ASSERT_TRUE(walker.through({{Move::Drop, 240}}, "shaft_down")) << where(h.engine());
    walk::checkArrival(h, walker, "scene_41", "altposX");
}

// West of the pit the crawl-way to the deepest ossuary is 16 high, under a
// lintel 48 high: the hero walks into its mouth and jumps there (onto the
// lintel, against the wall) and stays in the deep stair, never at the door
// at the crawl-way's far end.
TEST(CatacombDeep, TheHeroDoesNotFitTheCrawlWayToTheDeepestOssuary) {
    Harness h(Harness::Options{"", "", 0x50}, registerGameTypes);
    h.engine().log().quiet = true;
    ASSERT_NO_FATAL_FAILURE(walk::enterOwning(h, "scene_51", false));
    walk::Walker walker(h);
    // Under the stair, over the pit to the mouth (x 112), then two seconds
    // pushing west into it, with a jump in the middle.
    ASSERT_TRUE(walker.cross({{Move::Jump, 264}, {Move::Walk, 120}}, std::nullopt)) << where(h.engine());
    h.input().forcedAxes["Horizontal"] = -1;
    h.step(60);
    h.input().forcedButtons.insert("Jump");
    h.step(30);
    h.input().forcedButtons.erase("Jump");
    h.step(60);
    h.input().forcedAxes.erase("Horizontal");
    EXPECT_EQ(h.engine().currentRoom(), "scene_51");
    GameObject* hero = walk::hero(h.engine());
    const Vec2 feet = hero->position().xy();
    EXPECT_FALSE(feet.x < 112 && feet.y < 112) << "the hero got into the crawl-way: " << where(h.engine());
    EXPECT_FALSE(hero->get<PlayerMovement>()->onhold) << "the door to scene_50 holds the hero: " << where(h.engine());
}

}  // namespace
