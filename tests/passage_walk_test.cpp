// The passage walked the way a player walks it: every way of the passage
// (the broken crossing 23, the west passage 24, the fallen arcade 25, the long
// passage 26, the stair of penitents 27, the lamp passage 28, the ember hall
// 29, the ember shrine 39) and of the lower passage (43 to 46), each from the
// marker the hero arrives on, with what the way needs: the fire gem and the
// whip for the red stone of the crossing and of the grate up to the sewers.
// A way through a gate ends in the room beyond, with the hero on the entry
// point the numbering calls for; a gate to a room that has no file yet only
// has to stay shut. The chests on the way give their items; the red stone,
// the green lock's bars and the fire seal of the sealed stair hold the hero.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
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

// What a way needs of the hero. The ring is always owned (the passage opens
// only after the monk, long after the ring); with the whip the enemies are out
// too. The monk is beaten in every walk, so his chamber is calm.
struct Owns {
    bool whip = false, ring = false, gem = false, greenKey = false;
};
constexpr Owns kRing{false, true, false};
constexpr Owns kGem{true, true, true};
constexpr Owns kWhip{true, true, false};
constexpr Owns kKey{false, true, false, true};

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
// and the red stone see it from the room's start) with the hero on `from`; the
// story of the room already told.
void open(Harness& h, const char* room, Owns owns, const char* from) {
    ASSERT_TRUE(h.loadRoom(room));
    HeroVariables* hv = state(h.engine());
    ASSERT_NE(hv, nullptr);
    hv->whipActive = owns.whip;
    hv->doubleJumpActive = owns.ring;
    hv->spellActive = owns.gem;
    hv->keyGreenActive = owns.greenKey;
    hv->bossMonkDefeated = true;
    hv->hearts = hv->maxHearts;
    ASSERT_TRUE(h.loadRoom(room));
    GameObject* start = h.engine().scene().findAny(from);
    ASSERT_NE(start, nullptr) << room << " has no " << from;
    hero(h.engine())->setPosition(start->position().xy());
    h.step(2);
}

Harness::Options options() { return Harness::Options{"", "", 0x2a55}; }

// Jump points are aimed at the edges in the comments (x ranges, tops).
const std::vector<Way>& ways() {
    static const std::vector<Way> w = {
        // Broken crossing: two blows at the red stone 176..208, then over the
        // bridge's gaps 320..352, 400..432, 528..560 and 608..640 (128).
        {"scene_23", "negative", kGem,
         {{Move::Whip, 158}, {Move::Whip, 160}, {Move::Jump, 310}, {Move::Jump, 390}, {Move::Jump, 518}, {Move::Jump, 598}},
         "gate_right", "scene_24", "negative"},
        {"scene_23", "positive", kGem,
         {{Move::Jump, 650}, {Move::Jump, 570}, {Move::Jump, 442}, {Move::Jump, 362}, {Move::Whip, 226}, {Move::Whip, 224}},
         "gate_left", "scene_22", "positive"},
        // Through the gap 400..432 into the pit (32), and into the hole 464..496 in its floor.
        {"scene_23", "positive", kRing, {{Move::Jump, 650}, {Move::Jump, 570}, {Move::Drop, 416}}, "hole_down", "scene_13", "altposX"},
        // Out of the pit again: the rubble step 320..352 (80) under the fallen
        // end, up through the gap onto the west ledge (128).
        {"scene_23", "positive", kGem,
         {{Move::Jump, 650}, {Move::Jump, 570}, {Move::Drop, 416}, {Move::Jump, 366}, {Move::Jump, 340}, {Move::Whip, 226},
          {Move::Whip, 224}},
         "gate_left", "scene_22", "positive"},
        // West passage: along the floor both ways, over the stone 656..736 (112).
        {"scene_24", "negative", kRing, {{Move::Jump, 644}}, "gate_right", "scene_25", "negative"},
        {"scene_24", "positive", kRing, {{Move::Jump, 748}}, "gate_left", "scene_23", "positive"},
        // The climb: the stone 656..736 (112), the plank walks 544..640 (160),
        // 656..752 (208), 544..640 (256) onto the gallery 304..544 (256) and
        // the green key at 440; west up the step 304..368 (304) to the ledge
        // 112..304 (352), two blows at the red stone 208..240, and a jump up
        // into the grate at 160.
        {"scene_24", "positive", kGem,
         {{Move::Jump, 760},
          {Move::Jump, 660},
          {Move::Jump, 628},
          {Move::Jump, 664},
          {Move::Use, 440},
          {Move::Jump, 384},
          {Move::Jump, 318},
          {Move::Whip, 258},
          {Move::Whip, 256},
          {Move::Jump, 166}},
         "grate_up", "scene_34", "negative", &HeroVariables::keyGreenActive},
        // Down the grate from the grate chamber: the red stone, then east over
        // the step and the gallery and off the last plank walk to the floor.
        {"scene_24", "altposX", kGem, {{Move::Whip, 178}, {Move::Whip, 180}, {Move::Walk, 560}, {Move::Drop, 648}}, "gate_left",
         "scene_23", "positive"},
        // Fallen arcade: off the steps over the knives' reach (256..290 and
        // 448..482), over the fallen pillar 576..608 (96).
        {"scene_25", "negative", kRing, {{Move::Jump, 244}, {Move::Jump, 436}, {Move::Jump, 562}}, "gate_right", "scene_26",
         "negative"},
        {"scene_25", "positive", kRing, {{Move::Jump, 622}, {Move::Jump, 476}, {Move::Jump, 284}}, "gate_left", "scene_24",
         "positive"},
        // Long passage: the drains 288..320 and 768..800, the step 400..448 (112).
        {"scene_26", "negative", kRing, {{Move::Jump, 278}, {Move::Jump, 388}, {Move::Jump, 758}}, "gate_right", "scene_27",
         "negative"},
        {"scene_26", "positive", kRing, {{Move::Jump, 810}, {Move::Jump, 460}, {Move::Jump, 330}}, "gate_left", "scene_25",
         "positive"},
        // Stair of penitents: down the stairwell 160..192 to the monk's chamber.
        {"scene_27", "negative", kRing, {}, "stair_down", "scene_17", "altposX"},
        // Over it and up the steps 256.. (112), 320.. (160), 384.. (208), 448..576
        // (256), 576.. (304) to the landing 640..720 (352).
        {"scene_27", "negative", kRing,
         {{Move::Jump, 148}, {Move::Jump, 244}, {Move::Jump, 308}, {Move::Jump, 372}, {Move::Jump, 436}, {Move::Jump, 564},
          {Move::Jump, 628}},
         "gate_right", "scene_28", "negative"},
        {"scene_27", "positive", kRing, {{Move::Walk, 262}, {Move::Jump, 206}}, "gate_left", "scene_26", "positive"},
        // Lamp passage: over the stone 352..432 (112) on the floor.
        {"scene_28", "negative", kRing, {{Move::Jump, 338}}, "gate_right", "scene_29", "negative"},
        // Up the stone, the plank 432..512 (160) and the shelf 512..608 (208) to the map.
        {"scene_28", "negative", kRing, {{Move::Jump, 338}, {Move::Jump, 420}, {Move::Jump, 500}, {Move::Use, 576}}, "gate_right",
         "scene_29", "negative", &HeroVariables::mapPassageActive},
        {"scene_28", "positive", kRing, {{Move::Jump, 446}}, "gate_left", "scene_27", "positive"},
        // Ember hall: back west; with the green key up the stone 224..320 (112),
        // the planks 320..416 (160) and 416..512 (208) to the shelf (256), through
        // the lock at 576 and up the step 640..704 (304) to the shrine; and back
        // from the shrine through the open lock.
        {"scene_29", "negative", kRing, {}, "gate_left", "scene_28", "positive"},
        {"scene_29", "negative", kKey, {{Move::Jump, 212}, {Move::Jump, 308}, {Move::Jump, 404}, {Move::Jump, 500}, {Move::Jump, 628}},
         "gate_up", "scene_39", "negative", &HeroVariables::keyGreenUnlocked},
        {"scene_29", "altposX", kKey, {{Move::Walk, 610}, {Move::Drop, 500}, {Move::Drop, 410}, {Move::Jump, 330}, {Move::Drop, 200}},
         "gate_left", "scene_28", "positive"},
        {"scene_29", "altposX", kRing, {}, "gate_up", "scene_39", "negative"},
        // Ember shrine: onto the altar 400..464 (112) for the fire gem, and down the stairwell 64..96.
        {"scene_39", "negative", kRing, {{Move::Jump, 388}, {Move::Use, 432}}, "stair_down", "scene_29", "altposX",
         &HeroVariables::spellActive},
        // Lower passage: along the floor, down the stairwell 96..128 to the
        // drain of whispers, and off the shelf 480..768 (288).
        {"scene_43", "negative", kRing, {}, "gate_right", "scene_44", "negative"},
        {"scene_43", "positive", kRing, {}, "stair_down", "scene_33", "altposX"},
        {"scene_43", "altposX", kRing, {{Move::Drop, 470}}, "gate_right", "scene_44", "negative"},
        // Echo hall: the safe way over the hidden spikes, the stones 192..256 and
        // 608..672 (112) and the plank walk 256..608 (160).
        {"scene_44", "negative", kRing, {{Move::Jump, 180}, {Move::Jump, 244}, {Move::Walk, 600}}, "gate_right", "scene_45",
         "negative"},
        {"scene_44", "positive", kRing, {{Move::Jump, 684}, {Move::Jump, 620}, {Move::Walk, 264}}, "gate_left", "scene_43",
         "positive"},
        // Smugglers' way: over the raised floor 352..640 (112).
        {"scene_45", "negative", kRing, {{Move::Jump, 340}}, "gate_right", "scene_46", "negative"},
        {"scene_45", "positive", kRing, {{Move::Jump, 652}}, "gate_left", "scene_44", "positive"},
        // Sealed stair: back west; the door up stays shut while the alley has no file.
        {"scene_46", "negative", kRing, {}, "gate_left", "scene_45", "positive"},
        {"scene_46", "altposX", kRing, {}, "gate_up", nullptr, nullptr},
    };
    return w;
}

}  // namespace

TEST(PassageWalk, EveryWayOfThePassageLeadsOut) {
    for (const Way& w : ways()) {
        SCOPED_TRACE(std::string(w.room) + " from " + w.from + " to " + w.gate);
        Harness h(options(), registerGameTypes);
        h.engine().log().quiet = true;
        ASSERT_NO_FATAL_FAILURE(open(h, w.room, w.owns, w.from));
        walk::Walker walker(h);
        if (!w.next) {
            EXPECT_TRUE(walker.intoShut(w.steps, w.gate)) << where(h.engine());
            EXPECT_NEAR(hero(h.engine())->position().x, h.engine().scene().findAny(w.gate)->position().x, 16.f);
        } else {
            ASSERT_TRUE(walker.through(w.steps, w.gate)) << where(h.engine());
            h.step(walk::kSettle);
            EXPECT_EQ(h.engine().currentRoom(), w.next);
            GameObject* entry = h.engine().scene().findAny(w.entry);
            ASSERT_NE(entry, nullptr);
            EXPECT_NEAR(hero(h.engine())->position().x, entry->position().x, 0.5f) << where(h.engine());
            EXPECT_NEAR(hero(h.engine())->position().y, entry->position().y, 1.f) << where(h.engine());
        }
        if (w.item) {
            EXPECT_TRUE(state(h.engine())->*w.item) << "the chest on the way was not opened";
        }
    }
}

// What bars a way holds without what opens it: the crossing's red stone and
// the grate's before the fire gem, the green lock before the key (its notice
// is the hall's dialog again), and the fire seal of the sealed stair from
// either side while the alley's bonfire is unlit.
TEST(PassageWalk, RedStoneTheGreenBarsAndTheSealHold) {
    struct Bar {
        const char* room;
        const char* from;
        Owns owns;
        std::vector<Step> steps;
        float stopsBefore;  // the hero stays on the near side of it
        bool west;          // the bar lies to the west of the walk's start
        float floor;        // the floor the hero stands on in front of it
    };
    const Bar bars[] = {
        {"scene_23", "positive", kWhip,
         {{Move::Jump, 650}, {Move::Jump, 570}, {Move::Jump, 442}, {Move::Jump, 362}, {Move::Whip, 226}, {Move::Whip, 224}}, 208, true,
         128},
        {"scene_24", "positive", kRing,
         {{Move::Jump, 760}, {Move::Jump, 660}, {Move::Jump, 628}, {Move::Jump, 664}, {Move::Jump, 384}, {Move::Jump, 318}}, 240, true,
         352},
        {"scene_29", "negative", kRing, {{Move::Jump, 212}, {Move::Jump, 308}, {Move::Jump, 404}, {Move::Jump, 500}}, 560, false, 256},
        {"scene_46", "negative", kRing, {{Move::Jump, 276}, {Move::Jump, 340}, {Move::Jump, 404}, {Move::Jump, 468}}, 544, false, 256},
        {"scene_46", "altposX", kRing, {}, 576, true, 304},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(std::string(b.room) + " from " + b.from);
        Harness h(options(), registerGameTypes);
        h.engine().log().quiet = true;
        ASSERT_NO_FATAL_FAILURE(open(h, b.room, b.owns, b.from));
        walk::Walker walker(h);
        ASSERT_TRUE(walker.cross(b.steps, std::nullopt)) << where(h.engine());
        // Then on, with the arrow key held for four seconds (and a jump at the end).
        h.input().keys = {b.west ? "left" : "right"};
        h.step(200);
        h.input().keys.insert("space");
        h.step(40);
        h.input().keys.clear();
        h.step(60);
        const float x = hero(h.engine())->position().x;
        EXPECT_EQ(h.engine().currentRoom(), b.room);
        if (b.west) EXPECT_GT(x, b.stopsBefore) << where(h.engine());
        else EXPECT_LT(x, b.stopsBefore) << where(h.engine());
        EXPECT_NEAR(hero(h.engine())->position().y, b.floor, 1.f) << where(h.engine());
    }
}
