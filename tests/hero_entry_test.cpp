// Where the hero enters a room: the number of the room left ("roomId"), this
// room's number (5 in the test room) and the "manualLeft" marks choose the
// entry point and the facing.
#include <gtest/gtest.h>

#include "hero/FaceDirection.h"
#include "hero/HeroesManager.h"
#include "hero_lab.h"

using namespace ew;

namespace {

struct EntryCase {
    const char* name;
    int roomId;
    int storedManualLeft;
    bool roomManualLeft;
    bool altposShown;
    Vec2 at;                // where the hero ends up
    bool facingRight;
    int storedManualLeftAfter;
};

// The test room's markers: positive (1040, 0), negative (-100, 0), altposX (700, 144);
// the hero is put at (0, 0) facing right by the room data.
const Vec2 kStay{0, 0}, kPositive{1040, 0}, kNegative{-100, 0}, kAltpos{700, 144};

TEST(HeroEntry, PlacementByRoomIdAndManualLeft) {
    const EntryCase cases[] = {
        {"same room: nothing", 5, 0, false, true, kStay, true, 0},
        {"from the right: positive, facing left", 6, 0, false, true, kPositive, false, 0},
        {"from the right with the mark: facing right, mark cleared", 6, 1, false, true, kPositive, true, 0},
        {"from below: negative, facing right", -5, 0, false, true, kNegative, true, 0},
        {"from below ignores the room flag", -5, 0, true, true, kNegative, true, 0},
        {"from the left: negative, facing right", 4, 0, false, true, kNegative, true, 0},
        {"from the left into a manualLeft room: facing left, marked", 4, 0, true, true, kNegative, false, 1},
        {"from above: altposX, facing left", 15, 0, false, true, kAltpos, false, 0},
        {"from above without altposX: stays, facing left", 15, 0, false, false, kStay, false, 0},
        {"new game or continue (0): nothing", 0, 0, false, true, kStay, true, 0},
        {"elevator (5 + 19): no relation, nothing", 24, 1, false, true, kStay, true, 1},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::HeroLab lab;
        ASSERT_TRUE(lab.load());
        lab.engine().prefs().setInt("roomId", c.roomId);
        lab.engine().prefs().setInt("manualLeft", c.storedManualLeft);
        lab.get<game::HeroesManager>("HeroesManager")->manualLeft = c.roomManualLeft;
        if (!c.altposShown) lab.obj("HeroesManager/altposX")->setActive(false);
        lab.h.step(1);

        Vec3 p = lab.hero()->position();
        EXPECT_NEAR(p.x, c.at.x, 0.01);
        EXPECT_NEAR(p.y, c.at.y, 1.0);  // one physics step may follow the placement
        EXPECT_EQ(lab.get<game::FaceDirection>("Hero")->facingRight, c.facingRight);
        EXPECT_EQ(lab.hero()->localScale.x, c.facingRight ? 1 : -1);
        EXPECT_EQ(lab.engine().prefs().getInt("manualLeft"), c.storedManualLeftAfter);
        EXPECT_TRUE(lab.hero()->activeSelf());
        EXPECT_FALSE(lab.obj("Cat")->activeSelf());
    }
}

TEST(HeroEntry, RoomStartShowsTheHeroAndHidesTheCat) {
    test::HeroLab lab;
    ASSERT_TRUE(lab.load());
    lab.hero()->setActive(false);
    lab.obj("Cat")->setActive(true);
    lab.h.step(1);
    EXPECT_TRUE(lab.hero()->activeSelf());
    EXPECT_FALSE(lab.obj("Cat")->activeSelf());
    EXPECT_EQ(lab.engine().scene().findWithTag("Player"), lab.hero());
}

}  // namespace
