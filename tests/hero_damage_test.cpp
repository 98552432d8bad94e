// The hero hurt in the combat lab: half a heart per contact with something
// harmful, nothing more until 150 frame ticks have passed (standing still
// while the pause map is open), the knock, the monk's room rule, the burst at
// the last half heart for whichever form is out, and the hearts bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "enemies_lab.h"
#include "hero/DamageBehavior.h"
#include "hero/RandomSprite.h"
#include "platform/render/animator.h"
#include "platform/render/sprite.h"
#include "platform/render/ui.h"
#include "state/LevelDetails.h"
#include "state/gameOverBehavior.h"

using namespace ew;
using namespace ew::game;
using ew::test::CombatLab;

namespace {

// Stands in for the monk: only its attack flag matters here.
class MonkStandIn : public Behaviour {
public:
    static void declare(TypeBuilder<MonkStandIn>& t) { t.field("onAttack", &MonkStandIn::onAttack); }
    bool onAttack = false;
};

constexpr Vec2 kSpot{600, 0};  // open floor between the ledge and the wall

class DamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.load(true));
        lab.hero()->setPosition(kSpot);
        lab.h.step(30);
        state().hearts = state().totalHearts = 8;
    }
    HeroVariables& state() { return *lab.state(); }
    DamageBehavior& damage(const char* form = "Hero") { return *lab.get<DamageBehavior>(form); }
    gameOverBehavior& canvas() { return *lab.get<gameOverBehavior>("Canvas"); }
    // A harmful area around the form, tall enough that the knock does not lift it out.
    GameObject* harm(const std::string& tag, Vec2 at = kSpot, bool trigger = true) {
        return lab.box("harm", at + Vec2{0, 40}, {24, 120}, tag, trigger);
    }
    // Frames (counted from now) at which health went down, over `frames` frames.
    std::vector<int> hurtFrames(int frames) {
        std::vector<int> at;
        int last = state().hearts;
        for (int f = 1; f <= frames; ++f) {
            lab.h.step(1);
            if (state().hearts < last) at.push_back(f);
            last = state().hearts;
        }
        return at;
    }
    CombatLab lab;
};

TEST_F(DamageTest, AContactCostsHalfAHeartThenNothingFor150Ticks) {
    harm("Enemy");
    // The contact is noticed in one frame, the damage is the next; staying in
    // it costs the next half heart once the invulnerable time has run out.
    std::vector<int> at = hurtFrames(400);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_LE(at[0], 3);
    EXPECT_EQ(at[1] - at[0], 150);
    EXPECT_EQ(at[2] - at[1], 150);
    EXPECT_EQ(state().hearts, 5);
}

TEST_F(DamageTest, TheInvulnerableTimeStandsStillWhileTheMapIsOpen) {
    harm("Enemy");
    std::vector<int> first = hurtFrames(10);
    ASSERT_EQ(first.size(), 1u);
    const int left = damage().timer;
    canvas().toggleMap();
    EXPECT_TRUE(hurtFrames(500).empty());
    EXPECT_EQ(damage().timer, left);
    canvas().toggleMap();
    std::vector<int> next = hurtFrames(200);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0], left + 1);  // the ticks left when the map opened, then the damage
}

TEST_F(DamageTest, TheMomentOfDamageKnocksFlashesBleedsAndShowsTheHurtPose) {
    damage().jumpVelocity_x = 30;
    harm("Enemy");
    while (state().hearts == 8) lab.h.step(1);
    EXPECT_EQ(lab.get<Rigidbody2D>("Hero")->velocity(), (Vec2{30, 120}));
    EXPECT_EQ(lab.hero()->get<Animator>()->AnimState, 6);
    EXPECT_EQ(lab.get<Animator>("Canvas/hurtFlash")->AnimState, 1);
    // The burst: red edges and a veil over the whole screen, which the edges outlast.
    const UIImage& edges = *lab.get<UIImage>("Canvas/hurtFlash");
    const UIImage& wash = *lab.get<UIImage>("Canvas/hurtFlash/wash");
    EXPECT_FLOAT_EQ(edges.color.a, 0.85f);
    EXPECT_FLOAT_EQ(wash.color.a, 0.32f);
    lab.h.step(30);
    EXPECT_GT(edges.color.a, 0.2f);
    EXPECT_EQ(wash.color.a, 0);
    EXPECT_GE(lab.out("BloodDrop"), 3);
    EXPECT_LE(lab.out("BloodDrop"), 5);
    EXPECT_TRUE(lab.obj("Hero/damageNumber/first")->activeInHierarchy());
    // The flash fades once the hero can be hurt again.
    lab.scene().destroy(lab.scene().find("harm"));
    lab.h.step(160);
    EXPECT_EQ(lab.get<Animator>("Canvas/hurtFlash")->AnimState, 2);
    EXPECT_EQ(edges.color.a, 0);
    EXPECT_EQ(wash.color.a, 0);
}

TEST_F(DamageTest, OnlyEnemiesAndABossThatMayHurtDoHurt) {
    struct Case {
        const char* tag;
        bool bossVulnerable;
        bool hurts;
    } cases[] = {
        {"Enemy", false, true}, {"Boss", false, false}, {"Boss", true, true}, {"Untagged", true, false}, {"Solid", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.bossVulnerable ? " vulnerable" : ""));
        damage().boss_vulnerable = c.bossVulnerable;
        damage().timer = 0;
        state().hearts = 8;
        GameObject* area = harm(c.tag);
        lab.h.step(5);
        EXPECT_EQ(state().hearts, c.hurts ? 7 : 8);
        lab.scene().destroy(area);
        lab.h.step(2);
        EXPECT_FALSE(damage().hit);
    }
}

TEST_F(DamageTest, InTheMonksRoomTheBossHurtsOnlyWhileItAttacks) {
    lab.engine().registry().add<MonkStandIn>("bossMonkBehavior");
    GameObject* boss = lab.box("Boss", kSpot + Vec2{200, 40}, {24, 40}, "Boss", true);
    auto* monk = static_cast<MonkStandIn*>(boss->addBehaviour(lab.engine().registry().create("bossMonkBehavior")));
    LevelDetails* level = lab.get<LevelDetails>("LevelDetails");
    for (const char* room : {"scene_boss_monk", "scene_boss_spider"}) {
        SCOPED_TRACE(room);
        level->currentSceneName = room;
        const bool monkRoom = std::string(room) == "scene_boss_monk";
        for (bool attacking : {true, false}) {
            damage().boss_vulnerable = false;
            monk->onAttack = attacking;
            lab.h.step(1);
            EXPECT_EQ(damage().boss_vulnerable, monkRoom && attacking) << "attacking " << attacking;
        }
    }
    // Walking into it while it attacks costs half a heart.
    level->currentSceneName = "scene_boss_monk";
    monk->onAttack = true;
    lab.h.step(1);
    boss->setPosition(kSpot + Vec2{0, 40});
    lab.h.step(5);
    EXPECT_EQ(state().hearts, 7);
}

TEST_F(DamageTest, ABodyPressedAgainstTheHeroCountsOnceUntilItTouchesAnew) {
    damage().jumpVelocity_y = 0;  // no hop: the bodies stay pressed together
    lab.box("wall", kSpot + Vec2{14, 40}, {8, 80}, "Enemy", false);
    lab.h.input().forcedAxes["Horizontal"] = 1;
    std::vector<int> at = hurtFrames(400);
    lab.h.input().forcedAxes.erase("Horizontal");
    EXPECT_EQ(at.size(), 1u);
    EXPECT_FALSE(damage().hit);
}

TEST_F(DamageTest, WithoutThePoolNothingHurts) {
    lab.scene().destroy(lab.poolObject());
    harm("Enemy");
    EXPECT_TRUE(hurtFrames(200).empty());
}

TEST(HeroDeath, TheLastHalfHeartBurstsTheFormThatIsOut) {
    for (const char* form : {"Hero", "Cat"}) {
        SCOPED_TRACE(form);
        CombatLab fresh(0x5eed + form[0]);
        ASSERT_TRUE(fresh.load(true));
        fresh.h.step(2);  // the room puts the hero out first
        GameObject* hero = fresh.hero();
        GameObject* me = fresh.scene().findAny(form);
        if (me != hero) {
            hero->setActive(false);
            me->setActive(true);
        }
        me->setPosition(kSpot);
        fresh.h.step(30);
        fresh.state()->hearts = 1;
        fresh.box("harm", kSpot + Vec2{0, 40}, {24, 120}, "Enemy", true);
        fresh.h.step(5);

        HeroVariables& hv = *fresh.state();
        EXPECT_EQ(hv.hearts, 0);
        EXPECT_TRUE(hv.death);
        EXPECT_FALSE(me->activeSelf());
        EXPECT_EQ(fresh.out("Explosion"), 1);
        int skulls = 0, parts = 0, blood = 0;
        for (auto& r : fresh.scene().roots()) {
            skulls += r->name == "HeroSkull";
            parts += r->name == "HeroBodyPart";
            blood += r->name == "BloodDrop";
            if (r->name == "HeroSkull" || r->name == "HeroBodyPart" || r->name == "BloodDrop") {
                EXPECT_EQ(fresh.engine().layers().name(r->layer), "Debris");
            }
        }
        EXPECT_EQ(skulls, 1);
        EXPECT_GE(parts, 5);
        EXPECT_LE(parts, 9);
        EXPECT_GE(blood, 8);
        EXPECT_LE(blood, 15);
        EXPECT_TRUE(fresh.obj("Canvas/gameOver")->activeSelf());
        EXPECT_FALSE(fresh.obj("Canvas/joystick")->activeSelf());
        EXPECT_EQ(fresh.engine().prefs().getInt("death"), 1);
        // The pieces fly: thrown up, they come down again.
        fresh.h.step(300);
        GameObject* skull = nullptr;
        for (auto& r : fresh.scene().roots())
            if (r->name == "HeroSkull") skull = r.get();
        ASSERT_NE(skull, nullptr);
        EXPECT_GT(skull->position().y, 0.f);
        EXPECT_LT(skull->position().y, 40.f);  // on the floor, or on the pieces lying there
        // A dead hero has no map.
        fresh.h.input().keys.insert("tab");
        fresh.h.step(1);
        fresh.h.input().keys.erase("tab");
        EXPECT_FALSE(fresh.get<gameOverBehavior>("Canvas")->map_active);
    }
}

// The filled hearts show health in half hearts; the containers follow the
// maximum, odd ones (from half-heart healing) shown as the next whole heart.
TEST(Healthbar, ShowsHealthOverTheContainersOfTheMaximum) {
    struct Case {
        int hearts, total;
        const char* bar;
        const char* bg;
    } cases[] = {
        {2, 2, "hearts_2", "hearts_bg_2"}, {1, 2, "hearts_1", "hearts_bg_2"}, {0, 2, "hearts_0", "hearts_bg_2"},
        {3, 4, "hearts_3", "hearts_bg_4"}, {5, 6, "hearts_5", "hearts_bg_6"}, {8, 8, "hearts_8", "hearts_bg_8"},
        {5, 5, "hearts_5", "hearts_bg_6"}, {2, 8, "hearts_2", "hearts_bg_8"},
    };
    CombatLab lab;
    ASSERT_TRUE(lab.load(true));
    lab.h.step(1);
    auto picture = [&](const char* path) { return lab.get<UIImage>(path)->picture.path; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hearts) + " of " + std::to_string(c.total));
        lab.state()->hearts = c.hearts;
        lab.state()->totalHearts = c.total;
        lab.h.step(1);
        EXPECT_EQ(picture("Canvas/healthbar/heartsBar"), std::string("art/ui/") + c.bar + ".svg");
        EXPECT_EQ(picture("Canvas/healthbar/heartsBg"), std::string("art/ui/") + c.bg + ".svg");
    }
    // A health beyond the pictures keeps the last one shown.
    lab.state()->hearts = 12;
    lab.h.step(1);
    EXPECT_EQ(picture("Canvas/healthbar/heartsBar"), "art/ui/hearts_2.svg");
}

// With no index set, a RandomSprite picks one of its pictures for its sprite.
TEST(RandomSpriteTest, PicksOneOfItsPicturesWhenNoIndexIsSet) {
    CombatLab lab;
    ASSERT_TRUE(lab.load(true));
    std::vector<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        GameObject* part = lab.spawnPrefab("HeroBodyPart", {600, 200});
        lab.h.step(1);
        auto* pick = part->get<RandomSprite>();
        ASSERT_GE(pick->currentSprite, 0);
        ASSERT_LT(pick->currentSprite, int(pick->sprites.size()));
        EXPECT_EQ(part->get<SpriteRenderer>()->picture, pick->sprites[size_t(pick->currentSprite)]);
        seen.push_back(part->get<SpriteRenderer>()->picture.path);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 2);
}

}  // namespace
