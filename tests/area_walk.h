#pragma once
// An area's rooms walked one way at a time: what a way needs of the hero, the
// room opened owning it with the hero on the marker he arrives on, and every
// way walked into the room it leads to (on the entry point the numbering calls
// for) or into its gate, shut while the room beyond has no file yet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "state/HeroVariables.h"
#include "tests/walker.h"

namespace ew::walk {

// What a way needs of the hero. With the whip the enemies are out too.
struct Owns {
    bool whip = false, ring = false, gem = false, greenKey = false, blueKey = false;
};

struct Way {
    const char* room;
    const char* from;  // the HeroesManager marker the walk starts on
    Owns owns;
    std::vector<Step> steps;
    const char* gate;
    const char* next;   // nullptr: the room beyond has no file yet, the gate stays shut
    const char* entry;  // where the next room puts the hero
    bool game::HeroVariables::*item = nullptr;  // the chest's item, taken on the way
};

// Opens the room owning what the way needs (twice, so that the enemy controller
// and the red stone see it from the room's start) with the hero on `from` and
// full health; `monkBeaten` for the rooms past the monk, whose chamber is calm.
inline void openOwning(Harness& h, const char* room, Owns owns, const char* from, bool monkBeaten = false) {
    ASSERT_TRUE(h.loadRoom(room));
    game::HeroVariables* hv = state(h.engine());
    ASSERT_NE(hv, nullptr);
    hv->whipActive = owns.whip;
    hv->doubleJumpActive = owns.ring;
    hv->spellActive = owns.gem;
    hv->keyGreenActive = owns.greenKey;
    hv->keyBlueActive = owns.blueKey;
    if (monkBeaten) hv->bossMonkDefeated = true;
    hv->hearts = hv->maxHearts;
    ASSERT_TRUE(h.loadRoom(room));
    GameObject* start = h.engine().scene().findAny(from);
    ASSERT_NE(start, nullptr) << room << " has no " << from;
    hero(h.engine())->setPosition(start->position().xy());
    h.step(2);
}

// Walks each way in a game of its own.
inline void walkEveryWay(const std::vector<Way>& ways, Harness::Options options, bool monkBeaten = false) {
    for (const Way& w : ways) {
        SCOPED_TRACE(std::string(w.room) + " from " + w.from + " to " + w.gate);
        Harness h(options, game::registerGameTypes);
        h.engine().log().quiet = true;
        ASSERT_NO_FATAL_FAILURE(openOwning(h, w.room, w.owns, w.from, monkBeaten));
        Walker walker(h);
        if (!w.next) {
            EXPECT_TRUE(walker.intoShut(w.steps, w.gate)) << where(h.engine());
            EXPECT_NEAR(hero(h.engine())->position().x, h.engine().scene().findAny(w.gate)->position().x, 16.f);
        } else {
            ASSERT_TRUE(walker.through(w.steps, w.gate)) << where(h.engine());
            h.step(kSettle);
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

}  // namespace ew::walk
