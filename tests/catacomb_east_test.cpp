// The east catacombs, rooms 4 to 9, walked the way a player walks them: from
// the collapsed stair (4) east along the lower nave (5), the reliquary (6),
// the bone choir (7) and the bonfire chapel (8, bonfire 1 lit) into the puppet hall (9), and
// back west through every side door to 4, where the broken stair is climbed
// to the landing under the door in the ceiling. Every room change must open
// the room the door names with the hero standing on the entry point the
// numbering calls for. And the cloister's shaft drops into the chapel: arriving
// from scene_18 the hero stands on the west loft at "altposX".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "state/HeroVariables.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "tests/story_seen.h"
#include "tests/walker.h"

using namespace ew;
using namespace ew::game;

namespace {

using walk::Leg;
using walk::Move;
using walk::Step;
using walk::hero;
using walk::where;

// Jump points are aimed at the edges named in the comments (x ranges, tops).
const std::vector<Leg>& legs() {
    static const std::vector<Leg> l = {
        {"scene_4", {}, "gate_right", "scene_5", "negative"},
        // Pit 448..480, the raised middle 624..784 (top 96), pit 880..912.
        {"scene_5", {{Move::Jump, 436}, {Move::Jump, 604}, {Move::Jump, 866}}, "gate_right", "scene_6", "negative"},
        // The step 496..544 (112) and the east shelf 544..688 (160).
        {"scene_6", {{Move::Jump, 482}, {Move::Jump, 532}}, "gate_right", "scene_7", "negative"},
        // Over the bone altar: 240..272 (96), 272..336 (144), 336..368 (96).
        {"scene_7", {{Move::Jump, 226}, {Move::Jump, 262}}, "gate_right", "scene_8", "negative"},
        // Up onto the apse's dais 640..800 (96) and through the east passage.
        {"scene_8", {{Move::Jump, 622}}, "gate_right", "scene_9", "negative"},
        {"scene_9", {}, "gate_left", "scene_8", "positive"},
        {"scene_8", {}, "gate_left", "scene_7", "positive"},
        // Under the gallery onto the altar's east step, then its top.
        {"scene_7", {{Move::Jump, 384}, {Move::Jump, 346}}, "gate_left", "scene_6", "positive"},
        {"scene_6", {}, "gate_left", "scene_5", "positive"},
        {"scene_5", {{Move::Jump, 926}, {Move::Jump, 802}, {Move::Jump, 494}}, "gate_left", "scene_4", "positive"},
    };
    return l;
}

// Up the broken stair of scene_4 from its foot to the landing (32..144, top
// 352) under the door to the sewers: treads 48 wide, 32 apart, and the two
// gaps where treads fell (464..496 and 288..320).
const std::vector<Step> kClimb = {{Move::Jump, 652}, {Move::Jump, 600}, {Move::Jump, 552}, {Move::Jump, 502},
                                  {Move::Jump, 422}, {Move::Jump, 374}, {Move::Jump, 326}, {Move::Jump, 246},
                                  {Move::Jump, 198}, {Move::Jump, 150}, {Move::Walk, 120}};

Harness::Options options() { return Harness::Options{"", "", 0xea57}; }

bool standing(Engine& e) {
    GameObject* h = hero(e);
    auto* pm = h ? h->get<PlayerMovement>() : nullptr;
    return pm && pm->standing;
}

void expectAt(Engine& e, const char* marker) {
    GameObject* h = hero(e);
    GameObject* m = e.scene().findAny(marker);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(m, nullptr) << e.currentRoom() << " has no " << marker;
    EXPECT_NEAR(h->position().x, m->position().x, 0.5f) << where(e);
    EXPECT_NEAR(h->position().y, m->position().y, 1.f) << where(e);
    EXPECT_TRUE(standing(e)) << "not standing at " << marker << ": " << where(e);
}

}  // namespace

TEST(CatacombEast, WalkEastToThePuppetHallAndBackUpTheBrokenStair) {
    Harness h(options(), registerGameTypes);
    h.engine().log().quiet = true;
    ASSERT_TRUE(h.loadRoom("scene_4"));
    test::storySeen(h.engine());  // the chapel's dialog and the puppet hall's scene have their own tests
    // Bonfire 1 burns: the chapel's east door is open (lighting it has its own tests).
    h.engine().scene().find("HeroVariables")->get<HeroVariables>()->door_trig_1 = true;
    walk::Walker walker(h);
    for (const Leg& leg : legs()) {
        SCOPED_TRACE(std::string(leg.room) + " " + leg.gate + " -> " + leg.next);
        ASSERT_EQ(h.engine().currentRoom(), leg.room);
        ASSERT_TRUE(walker.through(leg.steps, leg.gate)) << "did not get through: " << where(h.engine());
        ASSERT_EQ(h.engine().currentRoom(), leg.next);
        EXPECT_EQ(h.engine().prefs().getInt("roomId", -1), std::stoi(std::string(leg.room).substr(6)));
        walker.stand(walk::kSettle);
        expectAt(h.engine(), leg.entry);
    }
    SCOPED_TRACE("up the broken stair of scene_4");
    ASSERT_TRUE(walker.cross(kClimb, std::nullopt));
    walker.stand(walk::kSettle);
    EXPECT_EQ(h.engine().currentRoom(), "scene_4");
    GameObject* me = hero(h.engine());
    ASSERT_NE(me, nullptr);
    EXPECT_NEAR(me->position().y, 352, 1.f) << where(h.engine());
    EXPECT_LT(me->position().x, 144) << where(h.engine());
    EXPECT_TRUE(standing(h.engine())) << where(h.engine());
}

// The cloister's shaft: arriving from scene_18 ("roomId" 18) the hero is put
// on the chapel's west loft and stands there.
TEST(CatacombEast, TheCloisterShaftDropsOntoTheChapelLoft) {
    Harness h(options(), registerGameTypes);
    h.engine().log().quiet = true;
    h.engine().prefs().setInt("roomId", 18);
    ASSERT_TRUE(h.loadRoom("scene_8"));
    h.step(walk::kSettle);
    ASSERT_TRUE(h.engine().scene().findAny("altposX")->activeSelf());
    expectAt(h.engine(), "altposX");
    EXPECT_EQ(hero(h.engine())->localScale.x, -1);  // arrivals from above face left
}
