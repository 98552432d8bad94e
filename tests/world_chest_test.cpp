// Chests: the whip chest of the catacomb crypt (scene_3) opened by the hero
// standing at it, the item grant of every chest name, the pickup banner that
// names the item and its control on each device, the HUD's icons of what is
// owned, a chest remembered as open when its room is entered again, and the
// walk from scene_0 to the whip.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "state/HeroVariables.h"
#include "tests/walker.h"
#include "world/ChestBehavior.h"
#include "world/ChestManager.h"
#include "world/AbilitiesBar.h"
#include "world/InventoryBehavior.h"
#include "world/PickupBanner.h"
#include "platform/render/audio_source.h"
#include "platform/render/ui.h"

using namespace ew;
using namespace ew::game;

namespace {

class ChestRoom : public ::testing::Test {
protected:
    ChestRoom() : h(Harness::Options{"", "", 7}, registerGameTypes) { h.engine().log().quiet = true; }

    void enter(const char* room = "scene_3") {
        ASSERT_TRUE(h.loadRoom(room));
        h.step(5);
        ASSERT_NE(chest(), nullptr);
        ASSERT_NE(state(), nullptr);
    }
    GameObject* obj(const char* path) { return h.engine().scene().find(path); }
    ChestManager* chest() {
        GameObject* o = obj("Chest");
        return o ? o->get<ChestManager>() : nullptr;
    }
    ChestBehavior* area() { return obj("Chest")->findPath("chestArea")->get<ChestBehavior>(); }
    HeroVariables* state() {
        GameObject* o = obj("HeroVariables");
        return o ? o->get<HeroVariables>() : nullptr;
    }
    GameObject* closedPicture() { return obj("Chest")->findPath("chestClosed"); }
    // The chest's notice: the play UI's pickup banner.
    GameObject* sign() { return chest()->sign.get(); }
    // The hero put on the floor at the chest, given a moment to stand there.
    void standAtChest() {
        GameObject* hero = obj("Hero");
        hero->setPosition(Vec2{obj("Chest")->position().x, 64});
        h.step(10);
    }
    void pressE() {
        h.input().keys = {"e"};
        h.step(1);
        h.input().keys.clear();
        h.step(2);
    }

    Harness h;
};

TEST_F(ChestRoom, TheHeroAtTheWhipChestOpensItOnceWithE) {
    enter();
    EXPECT_EQ(chest()->name, "whip");
    EXPECT_FALSE(chest()->opened);
    EXPECT_TRUE(closedPicture()->activeSelf());

    // Away from the chest (the hero stands at the door) the press does nothing.
    pressE();
    EXPECT_FALSE(area()->nearChest);
    EXPECT_FALSE(state()->whipActive);
    EXPECT_EQ(state()->inventory, "");

    standAtChest();
    ASSERT_TRUE(area()->nearChest);
    pressE();
    EXPECT_TRUE(state()->whipActive);
    EXPECT_EQ(state()->inventory, "whip");
    EXPECT_TRUE(chest()->opened);
    EXPECT_FALSE(closedPicture()->activeSelf());
    EXPECT_TRUE(sign()->activeSelf());

    // The notice stays up for 4 s of game time, then goes.
    h.step(60 * 3);
    EXPECT_TRUE(sign()->activeSelf());
    h.step(60 * 1 + 10);
    EXPECT_FALSE(sign()->activeSelf());

    // A second press grants nothing more and shows no notice again.
    pressE();
    EXPECT_EQ(state()->inventory, "whip");
    EXPECT_FALSE(sign()->activeSelf());
}

TEST_F(ChestRoom, OnlyTheHeroFormStandsAtTheChest) {
    enter();
    GameObject* cat = obj("Cat");
    if (!cat) cat = h.engine().scene().findAny("Cat");
    ASSERT_NE(cat, nullptr);
    ASSERT_EQ(cat->tag, "Player");
    area()->onTriggerEnter(*cat);
    EXPECT_FALSE(area()->nearChest);
    pressE();
    EXPECT_FALSE(state()->whipActive);

    // The hero steps in, then the cat form takes over and leaves: no longer near.
    standAtChest();
    ASSERT_TRUE(area()->nearChest);
    area()->onTriggerExit(*cat);
    EXPECT_FALSE(area()->nearChest);
    pressE();
    EXPECT_FALSE(state()->whipActive);
}

TEST_F(ChestRoom, AnOpenedChestStaysOpenWhenTheRoomIsEnteredAgain) {
    enter();
    standAtChest();
    pressE();
    ASSERT_TRUE(state()->whipActive);
    ASSERT_TRUE(h.loadRoom("scene_2"));
    h.step(5);
    EXPECT_EQ(obj("Chest"), nullptr);
    enter("scene_3");
    EXPECT_TRUE(chest()->opened);
    EXPECT_FALSE(closedPicture()->activeSelf());
    EXPECT_FALSE(sign()->activeSelf());
    EXPECT_EQ(state()->inventory, "whip");
}

// Every chest name: the flag it sets and the inventory entry it adds.
struct Grant {
    const char* name;
    bool HeroVariables::*flag;
    const char* entry;  // "" for the maps
    bool potion;
};
const Grant kGrants[] = {
    {"whip", &HeroVariables::whipActive, "whip", false},
    {"map_catacombs", &HeroVariables::mapCatacombsActive, "", false},
    {"potion_lvl_one", &HeroVariables::potionLvlOneActive, "potion", true},
    {"ring", &HeroVariables::doubleJumpActive, "ring", false},
    {"map_passage", &HeroVariables::mapPassageActive, "", false},
    {"green_key", &HeroVariables::keyGreenActive, "green_key", false},
    {"fire_gem", &HeroVariables::spellActive, "fire_gem", false},
    {"potion_lvl_two", &HeroVariables::potionLvlTwoActive, "potion", true},
    {"blue_key", &HeroVariables::keyBlueActive, "blue_key", false},
    {"map_gitanes", &HeroVariables::mapGitanesActive, "", false},
    {"morph_ball", &HeroVariables::morphActive, "morph_ball", false},
    {"map_temple", &HeroVariables::mapTempleActive, "", false},
    {"potion_lvl_three", &HeroVariables::potionLvlThreeActive, "potion", true},
    {"gold_key", &HeroVariables::keyRedActive, "gold_key", false},
};

TEST(ChestGrant, EachChestNameGrantsItsOwnItemOnce) {
    for (const Grant& g : kGrants) {
        SCOPED_TRACE(g.name);
        Harness fresh(Harness::Options{"", "", 7}, registerGameTypes);
        fresh.engine().log().quiet = true;
        ASSERT_TRUE(fresh.loadRoom("scene_3"));
        fresh.step(2);
        ChestManager* c = fresh.engine().scene().find("Chest")->get<ChestManager>();
        HeroVariables* hv = fresh.engine().scene().find("HeroVariables")->get<HeroVariables>();
        c->name = g.name;
        c->showHideChest();
        EXPECT_FALSE(c->opened);
        for (int times = 0; times < 2; ++times) {
            ASSERT_TRUE(c->openByName());
            fresh.step(1);
        }
        EXPECT_TRUE(hv->*g.flag);
        EXPECT_TRUE(c->opened);
        EXPECT_EQ(hv->inventory, g.entry);
        // Its sound on the banner: the lighter jingle for a map, the fanfare for the rest.
        const bool map = std::string(g.name).rfind("map_", 0) == 0;
        EXPECT_EQ(hv->audio->get<AudioSource>()->clip.path, map ? "sound/collected.wav" : "sound/pickup_fanfare.wav");
        EXPECT_EQ(hv->totalHearts, g.potion ? 4 : 2);
        EXPECT_EQ(hv->hearts, g.potion ? 4 : 2);
        // The morph ball brings up the cat-form button.
        GameObject* awatar = fresh.engine().scene().findPath("Canvas/Awatar");
        ASSERT_NE(awatar, nullptr);
        EXPECT_EQ(awatar->activeSelf(), std::string(g.name) == "morph_ball");
        // Nothing else was granted: only this one flag among all chest flags.
        for (const Grant& o : kGrants)
            if (o.flag != g.flag) {
                EXPECT_FALSE(hv->*o.flag) << o.name;
            }
    }
}

TEST_F(ChestRoom, ASecondPotionRaisesTheMaximumButAddsNoSecondEntry) {
    enter();
    HeroVariables* hv = state();
    hv->inventory = "whip";
    chest()->name = "potion_lvl_two";
    chest()->activatePotionLvlTwo();
    EXPECT_EQ(hv->inventory, "whip,potion");
    EXPECT_EQ(hv->totalHearts, 4);
    EXPECT_EQ(hv->hearts, 4);
    chest()->name = "potion_lvl_one";
    chest()->activatePotionLvlOne();
    EXPECT_EQ(hv->inventory, "whip,potion");
    EXPECT_EQ(hv->totalHearts, 6);
    EXPECT_EQ(hv->hearts, 6);
    EXPECT_TRUE(hv->potionLvlOneActive && hv->potionLvlTwoActive && !hv->potionLvlThreeActive);
}

TEST_F(ChestRoom, AnUnknownNameOpensNothing) {
    enter();
    chest()->name = "silver_key";
    standAtChest();
    pressE();
    EXPECT_EQ(state()->inventory, "");
    EXPECT_TRUE(closedPicture()->activeSelf());
    EXPECT_FALSE(chest()->openByName());
}

// The banner names the item and the control that uses it on the device in
// play: the bound key, the bound pad button, or the touch control.
TEST(PickupBannerText, NamesTheItemAndItsControlOnEachDevice) {
    struct Case {
        const char* item;
        const char* keys;
        const char* gamepad;
        const char* touch;
    } cases[] = {
        {"whip", "Whip \u2014 X", "Whip \u2014 X", "Whip \u2014 the attack button"},
        {"ring", "Ring of the second leap \u2014 Space", "Ring of the second leap \u2014 A",
         "Ring of the second leap \u2014 the jump button"},
        {"morph_ball", "Morph ball \u2014 Right Shift", "Morph ball \u2014 RB", "Morph ball \u2014 the cat button"},
        {"map_catacombs", "Map of the catacombs \u2014 Tab", "Map of the catacombs \u2014 Back",
         "Map of the catacombs \u2014 the map button"},
        {"potion_lvl_two", "Heart potion", "Heart potion", "Heart potion"},  // nothing to press
    };
    for (bool touchDevice : {false, true}) {
        Harness::Options o{"", "", 7};
        o.touchControls = touchDevice;
        Harness h(o, registerGameTypes);
        h.engine().log().quiet = true;
        ASSERT_TRUE(h.loadRoom("scene_3"));
        h.step(2);
        GameObject* chestObj = h.engine().scene().find("Chest");
        GameObject* banner = chestObj->get<ChestManager>()->sign.get();
        ASSERT_NE(banner, nullptr);
        ASSERT_NE(banner->get<PickupBanner>(), nullptr) << "the chest's notice is the pickup banner";
        auto title = [&] { return h.engine().scene().findPath("Canvas/pickupBanner/title")->get<UIText>()->text; };
        banner->setActive(true);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.item);
            h.engine().input().setLastDevice("keys");
            banner->get<PickupBanner>()->announce(c.item);
            EXPECT_EQ(title(), touchDevice ? c.touch : c.keys) << (touchDevice ? "touch" : "keys");
            // Picking up the pad while the banner shows turns it to the pad's button.
            h.engine().input().setLastDevice("gamepad");
            h.step(1);
            EXPECT_EQ(title(), c.gamepad);
        }
    }
    // Opening the chest puts the banner up with the item's picture and hint.
    Harness h(Harness::Options{"", "", 7}, registerGameTypes);
    h.engine().log().quiet = true;
    ASSERT_TRUE(h.loadRoom("scene_3"));
    h.step(2);
    h.engine().scene().find("Chest")->get<ChestManager>()->activateWhip();
    GameObject* banner = h.engine().scene().findPath("Canvas/pickupBanner");
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(h.engine().scene().findPath("Canvas/pickupBanner/title")->get<UIText>()->text, "Whip \u2014 X");
    EXPECT_EQ(h.engine().scene().findPath("Canvas/pickupBanner/icon")->get<UIImage>()->picture.path, "art/items/whip.svg");
    EXPECT_FALSE(h.engine().scene().findPath("Canvas/pickupBanner/hint")->get<UIText>()->text.empty());
}

// The HUD shows what is owned and nothing else, the icons closing up after
// the last heart container, inside a strip that grows with them.
TEST_F(ChestRoom, TheHudShowsTheAbilitiesOwnedAfterTheHearts) {
    enter();
    GameObject* hud = h.engine().scene().findPath("Canvas/hud");
    ASSERT_NE(hud, nullptr);
    AbilitiesBar* bar = hud->get<AbilitiesBar>();
    auto names = [&] {
        std::string out;
        for (GameObject* o : bar->shown()) out += (out.empty() ? "" : ",") + o->name;
        return out;
    };
    auto x = [&](const char* icon) { return h.engine().scene().findPath(std::string("Canvas/hud/") + icon)->get<UIRect>()->offset.x; };
    EXPECT_EQ(names(), "");
    const float bare = hud->get<UIRect>()->size.x;

    state()->whipActive = true;
    state()->spellActive = true;
    h.step(1);
    EXPECT_EQ(names(), "whip,fire_gem") << "the ring not owned leaves no gap";
    EXPECT_LT(x("whip"), x("fire_gem"));
    const float withTwo = hud->get<UIRect>()->size.x;
    EXPECT_GT(withTwo, bare);

    // A potion's new container pushes the icons right and widens the strip.
    const float whipX = x("whip");
    chest()->name = "potion_lvl_one";
    chest()->activatePotionLvlOne();
    state()->keyGreenActive = true;
    h.step(1);
    EXPECT_EQ(names(), "whip,fire_gem,green_key");
    EXPECT_GT(x("whip"), whipX);
    EXPECT_GT(hud->get<UIRect>()->size.x, withTwo);
    // The strip keeps to the top-left corner, clear of the middle of the screen at 4:3.
    Rect r = hud->get<UIRect>()->screenRect();
    EXPECT_LT(r.x + r.w, 240.f);
    EXPECT_GT(r.y, 360.f - 40.f);
}

// The inventory screen: eight slots, one picture per entry in the order found;
// the potion by the level stored at the last save.
TEST_F(ChestRoom, TheInventoryScreenShowsOnePicturePerEntry) {
    enter();
    auto screen = std::make_shared<GameObject>("InventoryScreen");
    auto inv = std::make_unique<InventoryBehavior>();
    InventoryBehavior* screenInv = inv.get();
    inv->empty.path = "empty";
    inv->whip.path = "whip";
    inv->potion_lvlone.path = "potion1";
    inv->potion_lvltwo.path = "potion2";
    inv->potion_lvlthree.path = "potion3";
    inv->ring.path = "ring";
    inv->gold_key.path = "gold";
    std::vector<UIImage*> slots;
    for (int i = 0; i < 8; ++i) {
        auto slot = std::make_shared<GameObject>("slot" + std::to_string(i));
        auto image = std::make_unique<UIImage>();
        image->picture.path = "stale";
        slots.push_back(image.get());
        slot->addBehaviour(std::move(image));
        slot->setParent(screen.get(), false);
        inv->items.push_back(ObjectRef(slot.get()));
    }
    screen->addBehaviour(std::move(inv));
    h.engine().scene().add(screen);
    h.step(1);

    struct Case {
        const char* inventory;
        int savedPotion;
        std::vector<std::string> want;  // the first slots; the rest show "empty"
    };
    const Case cases[] = {
        {"", 2, {}},
        {"whip,potion,ring", 2, {"whip", "potion2", "ring"}},
        {"whip,potion,ring", 3, {"whip", "potion3", "ring"}},
        // No level saved yet: the potion's slot stays empty, the next keeps its place.
        {"whip,potion,gold_key", 0, {"whip", "empty", "gold"}},
        {"whip,lantern", 1, {"whip", "empty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inventory);
        state()->inventory = c.inventory;
        h.engine().prefs().setInt("potionActive", c.savedPotion);
        screenInv->manageItems();
        EXPECT_EQ(screenInv->string_items, c.inventory);
        for (size_t i = 0; i < slots.size(); ++i)
            EXPECT_EQ(slots[i]->picture.path, i < c.want.size() ? c.want[i] : "empty") << "slot " << i;
    }
}

// --- The walk from a new game in scene_0 to the whip chest in scene_3 ---

using walk::Move;
using walk::Step;
struct Leg {
    const char* room;
    std::vector<Step> steps;
    const char* gate;
};

// scene_1: over the pillar 224..272; scene_2: over its four pits.
const std::vector<Leg> kToTheWhip = {
    {"scene_0", {}, "gate_right"},
    {"scene_1", {{Move::Jump, 190}}, "gate_right"},
    {"scene_2", {{Move::Jump, 306}, {Move::Jump, 402}, {Move::Jump, 498}, {Move::Jump, 594}}, "gate_right"},
};

TEST(ChestJourney, ANewGameWalksFromScene0ToTheWhipChestAndTakesTheWhip) {
    Harness h(Harness::Options{"", "", 0x5eed}, registerGameTypes);
    h.engine().log().quiet = true;
    ASSERT_TRUE(h.loadRoom("scene_0"));
    walk::Walker walker(h);
    for (const Leg& leg : kToTheWhip) {
        SCOPED_TRACE(leg.room);
        ASSERT_EQ(h.engine().currentRoom(), leg.room);
        ASSERT_TRUE(walker.through(leg.steps, leg.gate));
    }
    ASSERT_EQ(h.engine().currentRoom(), "scene_3");
    GameObject* hvObj = h.engine().scene().find("HeroVariables");
    ASSERT_NE(hvObj, nullptr);
    HeroVariables* hv = hvObj->get<HeroVariables>();
    EXPECT_FALSE(hv->whipActive);

    // In the crypt: walk left from the door to the chest and press "Fire1".
    h.step(30);
    GameObject* chestObj = h.engine().scene().find("Chest");
    ASSERT_NE(chestObj, nullptr);
    ASSERT_TRUE(walker.cross({{Move::Walk, chestObj->position().x}}, std::nullopt));
    h.step(20);
    ASSERT_TRUE(chestObj->findPath("chestArea")->get<ChestBehavior>()->nearChest) << walk::where(h.engine());
    h.input().forcedButtons.insert("Fire1");
    h.step(1);
    h.input().forcedButtons.erase("Fire1");
    h.step(5);
    EXPECT_TRUE(hv->whipActive);
    EXPECT_EQ(hv->inventory, "whip");
    EXPECT_FALSE(chestObj->findPath("chestClosed")->activeSelf());
}


}  // namespace
