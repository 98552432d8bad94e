// Wall torches in scenery_lab: the hero's whip breaks them in an explosion
// and goes on working; about one break in five leaves a reward; what touches
// a torch without being a weapon leaves it be.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemies_lab.h"
#include "hero/whipCollider.h"
#include "platform/render/audio_source.h"
#include "scenery/torchBehavior.h"

using namespace ew;
using namespace ew::test;
using game::torchBehavior;

namespace {

class TorchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.h.loadRoom("scenery_lab"));
        lab.h.step(30);  // the hero lands
        ASSERT_TRUE(lab.move()->standing);
        ASSERT_EQ(lab.errors(), "");
    }
    void press() {
        lab.h.input().forcedButtons.insert("Fire3");
        lab.h.step(1);
        lab.h.input().forcedButtons.erase("Fire3");
    }
    // Steps until the torch is gone, a stroke at most.
    bool broken(const ObjectRef& torch) {
        for (int f = 0; f < 40 && torch && !torch->destroyed(); ++f) lab.h.step(1);
        return !torch || torch->destroyed();
    }
    GameObject* strikingArea() { return lab.hero()->findPath("whip")->get<game::whipCollider>()->whip.get(); }
    AudioSource* effects() { return lab.state()->audio->get<AudioSource>(); }
    // Room objects of this name, not destroyed, standing at `at`.
    int copiesAt(const std::string& name, Vec3 at) {
        int n = 0;
        for (auto& r : lab.scene().roots())
            if (r->name == name && !r->destroyed() && r->position() == at && r->rotation() == 0) ++n;
        return n;
    }
    CombatLab lab;
};

TEST_F(TorchTest, TheWhipBreaksATorchInAnExplosionAndKeepsItsStrikingArea) {
    GameObject* area = strikingArea();
    ASSERT_NE(area, nullptr);
    ObjectRef areaRef = area;
    for (const char* name : {"torch_near", "torch_far"}) {
        SCOPED_TRACE(name);
        ObjectRef torch = lab.scene().findAny(name);
        ASSERT_TRUE(torch);
        const Vec3 at = torch->position();
        // Within the stroke's reach, facing it.
        lab.hero()->setPosition(Vec2{at.x - 48, lab.hero()->position().y});
        lab.h.step(2);
        effects()->clip = {};
        press();
        ASSERT_TRUE(broken(torch));
        EXPECT_EQ(copiesAt("Explosion", at), 1);
        EXPECT_EQ(effects()->clip.path, "sound/explode.wav");
        // The hero's own striking area is left whole: the same object, for the next stroke.
        ASSERT_TRUE(areaRef);
        EXPECT_FALSE(areaRef->destroyed());
        EXPECT_EQ(strikingArea(), area);
        lab.h.step(40);  // the stroke ends
    }

    // With the effects off, the torch breaks without a sound.
    lab.state()->fxActive = false;
    effects()->clip = {};
    GameObject* third = lab.spawnPrefab("Torch", {lab.hero()->position().x + 48, 24});
    ObjectRef torch = third;
    lab.h.step(2);
    press();
    ASSERT_TRUE(broken(torch));
    EXPECT_EQ(effects()->clip.path, "");
}

TEST_F(TorchTest, AboutOneBreakInFiveLeavesARewardAndEveryBreakAnExplosion) {
    auto reward = [](const char* name) {
        auto o = std::make_shared<GameObject>(name);
        o->localRotation = 45;  // copies stand upright all the same
        return PrefabRef{name, o};
    };
    const std::vector<PrefabRef> rewards = {reward("rewardA"), reward("rewardB")};
    const int kBreaks = 300;
    int seen[2] = {0, 0};
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        lab.engine().random().seed(seed);
        Random mirror(seed);  // the same draws, to know which breaks must leave one
        int expected = 0, got = 0;
        for (int i = 0; i < kBreaks; ++i) {
            const Vec3 at{float(20 + i), 260 + 40 * float(seed)};  // a row of its own for each seed
            GameObject* torch = lab.spawnPrefab("Torch", at.xy());
            torch->get<torchBehavior>()->rewards = rewards;
            GameObject* weapon = lab.marker("thrownBlade", {0, 300});
            weapon->tag = "Weapon";
            torch->get<torchBehavior>()->onTriggerEnter(*weapon);
            EXPECT_TRUE(torch->destroyed());
            EXPECT_TRUE(weapon->destroyed());  // a "Weapon" that is not the player's goes with the torch
            EXPECT_EQ(copiesAt("Explosion", at), 1);
            const bool leaves = mirror.range(0, 4) == 2;
            const int which = leaves ? mirror.range(0, 1) : -1;
            const int a = copiesAt("rewardA", at), b = copiesAt("rewardB", at);
            EXPECT_EQ(a + b, leaves ? 1 : 0) << "break " << i;
            if (leaves) {
                EXPECT_EQ(which == 0 ? a : b, 1) << "break " << i;
            }
            expected += leaves;
            got += a + b;
            seen[0] += a;
            seen[1] += b;
        }
        EXPECT_EQ(got, expected);
        EXPECT_NEAR(got, kBreaks / 5, 25);
        lab.h.step(1);
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);

    // A torch with no rewards (as the room torches are today) only ever explodes.
    lab.engine().random().seed(4);
    const size_t roots = lab.scene().roots().size();
    for (int i = 0; i < 50; ++i) {
        GameObject* torch = lab.spawnPrefab("Torch", {float(20 + i), 300});
        GameObject* weapon = lab.marker("thrownBlade", {0, 300});
        weapon->tag = "Weapon";
        torch->get<torchBehavior>()->onTriggerEnter(*weapon);
    }
    lab.h.step(1);  // torches and blades gone
    EXPECT_EQ(lab.scene().roots().size(), roots + 50);  // the explosions
}

TEST_F(TorchTest, OnlyAWeaponBreaksATorch) {
    GameObject* torch = lab.scene().findAny("torch_far");
    auto* t = torch->get<torchBehavior>();
    for (const char* tag : {"Player", "fireball", "Enemy", "Untagged"}) {
        GameObject* other = lab.marker("visitor", {0, 300});
        other->tag = tag;
        t->onTriggerEnter(*other);
        EXPECT_FALSE(torch->destroyed()) << tag;
        EXPECT_FALSE(other->destroyed()) << tag;
    }
    // The hero walking through it does not break it either.
    lab.hero()->setPosition(Vec2{torch->position().x, lab.hero()->position().y});
    lab.h.step(10);
    EXPECT_FALSE(torch->destroyed());
}

}  // namespace
