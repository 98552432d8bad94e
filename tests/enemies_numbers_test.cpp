// Floating numbers: the digits a value shows, the glide from the appearing
// point to the end point, the second it stays there, and the number over a
// skeleton the whip strikes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "enemies/BoostTextbar.h"
#include "enemies/DamageTextbar.h"
#include "enemies/damageTxtEffect.h"
#include "enemies_lab.h"
#include "platform/core/room_library.h"
#include "platform/render/sprite.h"

using namespace ew;
using namespace ew::game;
using ew::test::CombatLab;

namespace {

// A number over an owner, the way the enemy prefabs carry it: the markers
// 20 and 34 above the owner, the number beside them.
struct NumberRig {
    CombatLab lab;
    GameObject* owner = nullptr;
    GameObject* number = nullptr;
    DamageTextbar* bar = nullptr;

    explicit NumberRig(Vec3 ownerScale = {1, 1, 1}) {
        EXPECT_TRUE(lab.load(true));
        owner = lab.marker("owner", {600, 100}, ownerScale);
        auto marker = [&](const char* name, float y) {
            auto o = std::make_shared<GameObject>(name);
            o->localPosition = {0, y, 0};
            return lab.scene().add(std::move(o), owner);
        };
        GameObject* from = marker("numberStart", 20);
        GameObject* to = marker("numberEnd", 34);
        auto copy = lab.engine().rooms().instantiatePrefab("DamageNumber", lab.engine());
        copy->name = "damageNumber";
        number = lab.scene().add(std::move(copy), owner);
        bar = number->get<DamageTextbar>();
        bar->idlePos = from;
        bar->targetPos = to;
        lab.h.step(1);
    }
    std::string digit(const char* place) {
        return lab.obj("owner/damageNumber/" + std::string(place))->get<SpriteRenderer>()->picture.path;
    }
    bool showing() { return lab.obj("owner/damageNumber/first")->activeInHierarchy(); }
};

TEST(FloatingNumber, ShowsUpToThreeDigitsAndCentresASingleOne) {
    struct Case {
        int value;
        const char *first, *second, *third;
        float shift;  // of the appearing point, to centre one digit
    } cases[] = {
        {7, "7", "blank", "blank", 3.5f}, {70, "7", "0", "blank", 0}, {105, "1", "0", "5", 0}, {999, "9", "9", "9", 0},
        {0, "0", "blank", "blank", 3.5f}, {-4, "0", "blank", "blank", 3.5f}, {1500, "9", "9", "9", 0},
    };
    NumberRig rig;
    EXPECT_FALSE(rig.showing());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        rig.bar->showDamage(c.value);
        EXPECT_EQ(rig.digit("first"), std::string("art/digits.svg#") + c.first);
        EXPECT_EQ(rig.digit("second"), std::string("art/digits.svg#") + c.second);
        EXPECT_EQ(rig.digit("third"), std::string("art/digits.svg#") + c.third);
        EXPECT_EQ(rig.number->position().xy(), (Vec2{600 + c.shift, 120}));
        EXPECT_TRUE(rig.showing());
        EXPECT_TRUE(rig.lab.obj("owner/damageNumber/sign")->activeInHierarchy());
    }
}

TEST(FloatingNumber, GlidesUpStaysASecondAndGoesAndANewValueStartsOver) {
    NumberRig rig;
    rig.bar->showDamage(12);
    // 14 units at 20 units a second.
    rig.lab.h.step(30);
    EXPECT_GT(rig.number->position().y, 120.f);
    EXPECT_LT(rig.number->position().y, 134.f);
    rig.bar->showDamage(3);  // starts again from the appearing point
    EXPECT_EQ(rig.number->position().xy(), (Vec2{603.5f, 120}));
    rig.lab.h.step(44);
    EXPECT_NEAR(distance(rig.number->position().xy(), Vec2{603.5f, 134}), 0.f, 1e-3f);
    rig.lab.h.step(50);
    EXPECT_TRUE(rig.showing());  // within the second at the end point
    rig.lab.h.step(20);
    EXPECT_FALSE(rig.showing());
    EXPECT_FALSE(rig.lab.obj("owner/damageNumber/sign")->activeInHierarchy());
}

TEST(FloatingNumber, ReadsLeftToRightUnderATurnedOwnerAndTheBoostTwinAnswersToItsName) {
    NumberRig rig({-1, 1, 1});
    rig.bar->showDamage(25);
    rig.lab.h.step(1);
    EXPECT_GT(rig.number->lossyScale().x, 0.f);
    EXPECT_LT(rig.lab.obj("owner/damageNumber/first")->position().x,
              rig.lab.obj("owner/damageNumber/second")->position().x);

    // showBoost is showDamage under another name, reached by room data by name.
    BoostTextbar* twin = static_cast<BoostTextbar*>(rig.number->addBehaviour(rig.lab.engine().registry().create("BoostTextbar")));
    twin->sprites = rig.bar->sprites;
    twin->firstDigit = rig.bar->firstDigit;
    EXPECT_TRUE(rig.number->call("BoostTextbar.showBoost", 4));
    EXPECT_EQ(rig.digit("first"), "art/digits.svg#4");

    // damageTxtEffect puts its object back where the room data says.
    auto* home = static_cast<damageTxtEffect*>(rig.number->addBehaviour(rig.lab.engine().registry().create("damageTxtEffect")));
    home->posX = 2;
    home->posY = 5;
    EXPECT_TRUE(rig.number->call("restorePosition"));
    EXPECT_EQ(rig.number->localPosition, (Vec3{2, 5, 0}));
}

TEST(FloatingNumber, AWhippedSkeletonShowsTheBlowOverItsHead) {
    CombatLab lab;
    ASSERT_TRUE(lab.load(true));
    GameObject* skel = lab.spawnPrefab("Skeleton", {640, 12});
    lab.hero()->setPosition(Vec2{600, 0});
    lab.h.step(20);
    ASSERT_FALSE(lab.obj("Skeleton/damageNumber/first")->activeInHierarchy());
    lab.h.input().forcedButtons.insert("Fire3");
    lab.h.step(1);
    lab.h.input().forcedButtons.erase("Fire3");
    for (int i = 0; i < 30 && !lab.obj("Skeleton/damageNumber/first")->activeInHierarchy(); ++i) lab.h.step(1);
    ASSERT_TRUE(lab.obj("Skeleton/damageNumber/first")->activeInHierarchy());
    EXPECT_EQ(lab.obj("Skeleton/damageNumber/first")->get<SpriteRenderer>()->picture.path, "art/digits.svg#1");
    EXPECT_GT(lab.obj("Skeleton/damageNumber")->position().y, skel->position().y + 20);
    lab.h.step(150);
    EXPECT_FALSE(lab.obj("Skeleton/damageNumber/first")->activeInHierarchy());
}

}  // namespace
