// The sewers walked the way a player walks them: every way of the upper
// sewers (the sluice gallery 13, the drowned stair 14, the cistern 15, the
// flooded chapel 16) and of the deep sewers (the old cistern 32, the drain of
// whispers 33, the grate chamber 34, the sump 35, the spider's threshold 36),
// each from the marker the hero arrives on, with what the way needs: the
// ring's double jump for the cistern's landing and the drain's high walk, the
// fire gem and the whip for the red stone over the drains and before the
// chapel's altar. A way through a gate ends in the room beyond, with the hero
// on the entry point the numbering calls for; a gate to a room that has no
// file yet only has to stay shut; a hero fallen into the deep water wades out
// under the stones. The blue lock's bars hold the hero on either side, and the
// two chests on the way give their items.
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

using walk::Move;
using walk::Step;
using walk::hero;
using walk::where;

// What a way needs of the hero. With the whip the enemies are out too.
struct Owns {
    bool whip = false, ring = false, gem = false, blueKey = false;
};
constexpr Owns kNothing{};
constexpr Owns kRing{false, true, false};
constexpr Owns kGem{true, true, true};
constexpr Owns kBlueKey{false, false, false, true};

struct Way {
    const char* room;
    const char* from;  // the HeroesManager marker the walk starts on
    Owns owns;
    std::vector<Step> steps;
    const char* gate;
    const char* next;   // nullptr: the room beyond has no file yet, the gate stays shut
    const char* entry;  // where the next room puts the hero
    bool HeroVariables::*item = nullptr;  // the chest's item, taken on the way
};

HeroVariables* state(Engine& e) {
    GameObject* o = e.scene().find("HeroVariables");
    return o ? o->get<HeroVariables>() : nullptr;
}

// Opens the room owning what the way needs (twice, so that the enemy controller
// and the red stone see it from the room's start) with the hero on `from`.
void open(Harness& h, const char* room, Owns owns, const char* from) {
    ASSERT_TRUE(h.loadRoom(room));
    HeroVariables* hv = state(h.engine());
    ASSERT_NE(hv, nullptr);
    hv->whipActive = owns.whip;
    hv->doubleJumpActive = owns.ring;
    hv->spellActive = owns.gem;
    hv->keyBlueActive = owns.blueKey;
    hv->hearts = hv->maxHearts;
    ASSERT_TRUE(h.loadRoom(room));
    GameObject* start = h.engine().scene().findAny(from);
    ASSERT_NE(start, nullptr) << room << " has no " << from;
    hero(h.engine())->setPosition(start->position().xy());
    h.step(2);
}

Harness::Options options() { return Harness::Options{"", "", 0x5e3e}; }

// Jump points are aimed at the edges in the comments (x ranges, tops).
const std::vector<Way>& ways() {
    static const std::vector<Way> w = {
        // Sluice gallery: the channels 256..288, 544..576 and 800..832 (the
        // passages under the sluice walls between them, a gutter in each).
        {"scene_13", "negative", kNothing, {{Move::Jump, 246}, {Move::Jump, 534}, {Move::Jump, 790}}, "gate_right", "scene_14",
         "negative"},
        {"scene_13", "positive", kNothing, {{Move::Jump, 842}, {Move::Jump, 586}, {Move::Jump, 298}}, "gate_left", "scene_12",
         "positive"},
        // Dropped in from the broken crossing onto the keepers' walk 448..640 (240).
        {"scene_13", "altposX", kNothing, {{Move::Drop, 650}, {Move::Jump, 790}}, "gate_right", "scene_14", "negative"},
        // Drowned stair: over the stair down 160..192, up the treads 240..288
        // (112), 320..384 (160), 416..480 (208) to the landing from 512 (256),
        // over the mandragora at 616.
        {"scene_14", "negative", kNothing,
         {{Move::Jump, 150}, {Move::Jump, 229}, {Move::Jump, 281}, {Move::Jump, 377}, {Move::Jump, 473}, {Move::Jump, 592}},
         "gate_right", "scene_15", "negative"},
        {"scene_14", "positive", kNothing,
         {{Move::Jump, 640}, {Move::Jump, 519}, {Move::Jump, 423}, {Move::Jump, 327}, {Move::Walk, 214}, {Move::Jump, 200}}, "gate_left", "scene_13",
         "positive"},
        {"scene_14", "negative", kNothing, {}, "shaft_down", "scene_4", "altposX"},
        // Cistern: off the landing (to 192, 160) to the floor, over the stones
        // 320..368 (96), 400..448 (112), 480..528 (96), 560..608 (96), the far
        // floor from 640 and the gunner's dais from 720 (112).
        {"scene_15", "negative", kNothing,
         {{Move::Drop, 200}, {Move::Jump, 280}, {Move::Jump, 360}, {Move::Jump, 440}, {Move::Jump, 520}, {Move::Jump, 600},
          {Move::Jump, 708}},
         "gate_right", "scene_16", "negative"},
        // Back west, and from the floor up to the landing with the ring.
        {"scene_15", "positive", kRing,
         {{Move::Walk, 700}, {Move::Jump, 648}, {Move::Jump, 568}, {Move::Jump, 488}, {Move::Jump, 408}, {Move::Jump, 328},
          {Move::DoubleJump, 200}},
         "gate_left", "scene_14", "positive"},
        // Flooded chapel: through the nave's water, two blows at the red stone
        // 576..608, onto the altar's dais 640..736 (80) to the chest at 680, and back.
        {"scene_16", "negative", kGem,
         {{Move::Walk, 540}, {Move::Whip, 562}, {Move::Whip, 566}, {Move::Jump, 628}, {Move::Use, 680}, {Move::Walk, 200}},
         "gate_left", "scene_15", "positive", &HeroVariables::potionLvlTwoActive},
        // Old cistern: up the ledges 464..528 (112), 384..448 (160), 304..368
        // (208), 224..288 (256), 144..208 (304) to the shelf 32..128 (352) with
        // the blue key at 64, down to the floor and out under the ledges.
        {"scene_32", "positive", kGem,
         {{Move::Jump, 536}, {Move::Jump, 470}, {Move::Jump, 390}, {Move::Jump, 310}, {Move::Jump, 230}, {Move::Jump, 150},
          {Move::Use, 64}, {Move::Drop, 136}},
         "gate_right", "scene_33", "negative", &HeroVariables::keyBlueActive},
        // Two blows break the red stone 96..128 over the drain: down into the ring vault.
        {"scene_32", "negative", kGem, {{Move::Walk, 180}, {Move::Whip, 142}, {Move::Whip, 140}}, "shaft_down", "scene_22", "altposX"},
        // Drain of whispers: the pits 464..496 and 640..672.
        {"scene_33", "negative", kNothing, {{Move::Jump, 454}, {Move::Jump, 630}}, "gate_right", "scene_34", "negative"},
        {"scene_33", "positive", kNothing, {{Move::Jump, 682}, {Move::Jump, 506}}, "gate_left", "scene_32", "positive"},
        // Up the ledges 224..288 (112), 320..384 (160) and, with the ring, the
        // high walk 416..560 (256) to the door up.
        {"scene_33", "negative", kRing, {{Move::Jump, 214}, {Move::Jump, 281}, {Move::DoubleJump, 377}}, "gate_up", "scene_43", "negative"},
        // Down from the high walk at its west end (the door up to the lower passage stands at its east end).
        {"scene_33", "altposX", kNothing, {{Move::Drop, 406}, {Move::Jump, 454}, {Move::Jump, 630}}, "gate_right", "scene_34", "negative"},
        // Grate chamber: over the statue's dais 304..432 (80).
        {"scene_34", "negative", kNothing, {{Move::Jump, 292}}, "gate_right", "scene_35", "negative"},
        // And back, over the red stone 96..128 by the west door.
        {"scene_34", "positive", kNothing, {{Move::Jump, 444}, {Move::Jump, 140}}, "gate_left", "scene_33", "positive"},
        {"scene_34", "negative", kGem, {{Move::Walk, 160}, {Move::Whip, 142}, {Move::Whip, 140}}, "grate_down", "scene_24", "altposX"},
        // Sump: the stones 208..256 (96), 288..336 (112), 368..480 (112, the
        // mandragora at 424, jumped), 512..560 (112), 592..640 (96), 656..704
        // (80), the far floor under the gutter and the flames, the dais from 832 (112).
        {"scene_35", "negative", kNothing,
         {{Move::Jump, 186}, {Move::Jump, 250}, {Move::Jump, 330}, {Move::Jump, 398}, {Move::Jump, 474}, {Move::Jump, 554},
          {Move::Jump, 634}, {Move::Jump, 820}},
         "gate_right", "scene_36", "negative"},
        {"scene_35", "positive", kNothing,
         {{Move::Walk, 820}, {Move::Jump, 710}, {Move::Jump, 662}, {Move::Jump, 598}, {Move::Jump, 518}, {Move::Jump, 450},
          {Move::Jump, 374}, {Move::Jump, 294}, {Move::Jump, 214}},
         "gate_left", "scene_34", "positive"},
        // Fallen into the sump's basin (32) off the west floor: west again under
        // the stones, out onto the floor (64).
        {"scene_35", "negative", kNothing, {{Move::Walk, 200}, {Move::Walk, 500}, {Move::Walk, 214}, {Move::Jump, 206}}, "gate_left",
         "scene_34", "positive"},
        // Fallen off the drowned stair's landing into the basin (48): west under the treads.
        {"scene_14", "positive", kNothing, {{Move::Walk, 505}, {Move::Walk, 256}, {Move::Jump, 252}, {Move::Jump, 200}}, "gate_left",
         "scene_13", "positive"},
        // Spider's threshold: past the bars, the door leads into the lair, which warps to its fight.
        {"scene_36", "positive", kNothing, {}, "gate_right", "scene_37_bossfight", "negative"},
        {"scene_36", "negative", kNothing, {}, "gate_left", "scene_35", "positive"},
        // With the blue key the bars give way at the first touch, and the lair lies beyond.
        {"scene_36", "negative", kBlueKey, {{Move::Jump, 308}}, "gate_right", "scene_37_bossfight", "negative"},
    };
    return w;
}

}  // namespace

TEST(SewersWalk, EveryWayOfTheSewersLeadsOut) {
    for (const Way& w : ways()) {
        SCOPED_TRACE(std::string(w.room) + " from " + w.from + " to " + w.gate);
        Harness h(options(), registerGameTypes);
        h.engine().log().quiet = true;
        ASSERT_NO_FATAL_FAILURE(open(h, w.room, w.owns, w.from));
        walk::Walker walker(h);
        if (!w.next) {
            EXPECT_TRUE(walker.intoShut(w.steps, w.gate)) << where(h.engine());
            EXPECT_NEAR(hero(h.engine())->position().x, h.engine().scene().findAny(w.gate)->position().x, 16.f);
            continue;
        }
        ASSERT_TRUE(walker.through(w.steps, w.gate)) << where(h.engine());
        h.step(walk::kSettle);
        EXPECT_EQ(h.engine().currentRoom(), w.next);
        GameObject* entry = h.engine().scene().findAny(w.entry);
        ASSERT_NE(entry, nullptr);
        EXPECT_NEAR(hero(h.engine())->position().x, entry->position().x, 0.5f) << where(h.engine());
        EXPECT_NEAR(hero(h.engine())->position().y, entry->position().y, 1.f) << where(h.engine());
        if (w.item) {
            EXPECT_TRUE(state(h.engine())->*w.item) << "the chest on the way was not opened";
        }
    }
}

// What bars a way holds without what opens it: the chapel's red stone before
// the fire gem (the potion is seen, not taken), the red stone over the drains,
// the blue lock's bars from either side.
TEST(SewersWalk, RedStoneAndTheBlueLockHoldWithoutWhatOpensThem) {
    struct Bar {
        const char* room;
        const char* from;
        Owns owns;
        std::vector<Step> steps;
        float stopsBefore;  // the hero stays on the near side of it
        bool west;          // the bar lies to the west of the walk's start
    };
    const Bar bars[] = {
        {"scene_16", "negative", Owns{true, true, false}, {{Move::Walk, 540}, {Move::Whip, 562}, {Move::Whip, 566}}, 576, false},
        {"scene_32", "negative", Owns{true, true, false}, {{Move::Walk, 180}, {Move::Whip, 142}, {Move::Whip, 140}}, 128, true},
        {"scene_34", "negative", Owns{true, true, false}, {{Move::Walk, 160}, {Move::Whip, 142}, {Move::Whip, 140}}, 128, true},
        {"scene_36", "negative", kNothing, {{Move::Jump, 308}, {Move::Walk, 560}}, 640, false},
        {"scene_36", "positive", kNothing, {}, 672, true},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(std::string(b.room) + " from " + b.from);
        Harness h(options(), registerGameTypes);
        h.engine().log().quiet = true;
        ASSERT_NO_FATAL_FAILURE(open(h, b.room, b.owns, b.from));
        walk::Walker walker(h);
        ASSERT_TRUE(walker.cross(b.steps, std::nullopt)) << where(h.engine());
        // Then on, with the arrow key held for four seconds.
        h.input().keys = {b.west ? "left" : "right"};
        h.step(240);
        h.input().keys.clear();
        h.step(10);
        const float x = hero(h.engine())->position().x;
        EXPECT_EQ(h.engine().currentRoom(), b.room);
        if (b.west) EXPECT_GT(x, b.stopsBefore) << where(h.engine());
        else EXPECT_LT(x, b.stopsBefore) << where(h.engine());
        EXPECT_NEAR(hero(h.engine())->position().y, 64, 1.f) << where(h.engine());
        EXPECT_FALSE(state(h.engine())->potionLvlTwoActive);
    }
}
