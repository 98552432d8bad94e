// The hero's whip stroke and fireball spell in combat_lab: when a stroke is
// refused, the striking area at the lash's impact frames, the end of the
// stroke through the animation, the spell 0.2 s after the stroke and its
// timer, the wall check, the touch shoot button and a striking area that
// something destroyed.
#include <gtest/gtest.h>

#include "enemies/enemyGroundMovement.h"
#include "enemies/standartEnemyBehavior.h"
#include "enemies_lab.h"
#include "hero/Shoot.h"
#include "hero/WhipAttack.h"
#include "hero/whipCollider.h"
#include "platform/render/animator.h"
#include "tests/recording_audio.h"

using namespace ew;
using namespace ew::test;
using game::PlayerMovement;

namespace {

class AttackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.load(true));
        lab.state()->spellActive = false;
        lab.h.step(30);  // the hero lands
        ASSERT_TRUE(lab.move()->standing);
    }
    void press() {
        lab.h.input().forcedButtons.insert("Fire3");
        lab.h.step(1);
        lab.h.input().forcedButtons.erase("Fire3");
    }
    GameObject* lash() { return lab.hero()->findPath("whip"); }
    GameObject* area() { return lash()->get<game::whipCollider>()->whip.get(); }
    game::Shoot* spell() { return lab.hero()->get<game::Shoot>(); }
    int heroAnim() { return lab.hero()->get<Animator>()->AnimState; }
    int fireballs() { return lab.copies("Fireball"); }
    CombatLab lab;
};

TEST_F(AttackTest, AStrokeShowsTheLashStrikesAtTheImpactFramesAndEndsByItself) {
    for (float facing : {1.f, -1.f}) {
        SCOPED_TRACE(facing > 0 ? "facing right" : "facing left");
        lab.hero()->localScale = {facing, 1, 1};
        press();
        EXPECT_TRUE(lash()->activeSelf());
        EXPECT_TRUE(lab.move()->whipActive);
        EXPECT_EQ(heroAnim(), PlayerMovement::Attack);
        int first = -1, last = -1, end = -1;
        for (int f = 1; f <= 40 && end < 0; ++f) {
            lab.h.step(1);
            GameObject* a = area();
            ASSERT_NE(a, nullptr);
            if (a->activeSelf()) {
                if (first < 0) first = f;
                last = f;
                EXPECT_EQ(a->tag, "Weapon");
                EXPECT_EQ(a->localScale, (Vec3{facing, 1, 1}));
                EXPECT_NEAR(a->position().x, lash()->position().x, 0.01f);
            }
            if (!lab.move()->whipActive) end = f;
        }
        // Impact frames 3 and 4 of a 16 fps clip: from 3/16 s to 5/16 s.
        EXPECT_NEAR(first / 60.0, 3 / 16.0, 2 / 60.0);
        EXPECT_NEAR((last + 1) / 60.0, 5 / 16.0, 2 / 60.0);
        EXPECT_NEAR(end / 60.0, 6 / 16.0, 2 / 60.0);
        lab.h.step(2);
        EXPECT_FALSE(lash()->activeSelf());
        EXPECT_FALSE(area()->activeSelf());
        EXPECT_NE(heroAnim(), PlayerMovement::Attack);
    }
}

TEST_F(AttackTest, AStrokeIsRefusedWhenDeadHangingHeldAlreadyStrikingOrWithoutTheWhip) {
    struct Case {
        const char* what;
        std::function<void(CombatLab&)> arrange;
    };
    const Case cases[] = {
        {"dead", [](CombatLab& l) { l.state()->death = true; }},
        {"hanging", [](CombatLab& l) { l.move()->crunching = true; }},
        {"held", [](CombatLab& l) { l.move()->onhold = true; }},
        {"striking", [](CombatLab& l) { l.move()->whipActive = true; }},
        {"no whip", [](CombatLab& l) {
             l.state()->whipActive = false;
             l.h.step(1);  // the attack reads the game state in its frame tick
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CombatLab& l = lab;
        c.arrange(l);
        bool striking = l.move()->whipActive;
        l.hero()->get<game::WhipAttack>()->touchShoot();
        EXPECT_FALSE(lash()->activeSelf());
        EXPECT_EQ(l.move()->whipActive, striking);
        EXPECT_NE(heroAnim(), PlayerMovement::Attack);
        // Back to a hero that may strike.
        l.state()->death = false;
        l.state()->whipActive = true;
        l.move()->crunching = false;
        l.move()->onhold = false;
        l.move()->whipActive = false;
        l.h.step(1);
    }
    // "Fire3" before the whip is found does nothing either; with it, it strikes.
    lab.state()->whipActive = false;
    lab.h.step(1);
    press();
    EXPECT_FALSE(lash()->activeSelf());
    lab.state()->whipActive = true;
    lab.h.step(1);
    press();
    EXPECT_TRUE(lash()->activeSelf());
}

TEST_F(AttackTest, TheStrikingAreaHurtsAnEnemyInReachOncePerStroke) {
    GameObject* skel = lab.spawnPrefab("Skeleton", {lab.hero()->position().x + 40, 12}, {-1, 1, 1});
    skel->get<game::enemyGroundMovement>()->speed = 0;
    auto* enemy = skel->get<game::standartEnemyBehavior>();
    ObjectRef alive = skel;
    lab.h.step(2);
    press();
    lab.h.step(40);
    EXPECT_EQ(enemy->lifes, 2);
    EXPECT_GE(lab.copies("BloodDrop"), 3);
    // With the fire gem the same stroke also casts: whip and fireball each cost a point.
    lab.state()->spellActive = true;
    lab.h.step(30);
    press();
    lab.h.step(40);
    EXPECT_FALSE(alive) << "two points in one stroke: it died";
}

TEST_F(AttackTest, TheSpellLeavesTwoTenthsAfterTheStrokeAndResetsItsTimerThen) {
    lab.state()->spellActive = true;
    lab.h.step(30);
    press();
    int frames = 0;
    while (fireballs() == 0 && frames < 30) {
        EXPECT_GT(spell()->timeElapsed, 0.2f);  // not reset at the stroke
        lab.h.step(1);
        ++frames;
    }
    EXPECT_NEAR((frames + 1) / 60.0, 0.2, 1.5 / 60.0);
    EXPECT_LT(spell()->timeElapsed, 1.5f / 60);  // reset when it left
    GameObject* ball = lab.poolObject()->children().front().get();
    EXPECT_EQ(ball->localScale, lab.hero()->localScale);
    EXPECT_TRUE(lab.hero()->findPath("castFlash")->activeSelf());

    // A second stroke within 0.2 s of the first (the first cut short) casts
    // again, because the timer is reset only when a fireball leaves...
    lab.h.step(60);
    ASSERT_EQ(lab.out("Fireball"), 0);
    press();                                   // t = 0
    lab.h.step(5);
    lab.hero()->call("ExitBasicWhipEffect");   // the stroke ends early
    press();                                   // t = 0.1 s
    lab.h.step(14);                            // t = 0.35 s: cast at 0.2 s and 0.3 s, both in flight
    EXPECT_EQ(lab.out("Fireball"), 2);

    // ...while a stroke within 0.2 s after a fireball left casts none.
    lab.h.step(60);
    press();
    lab.h.step(5);
    lab.hero()->call("ExitBasicWhipEffect");
    for (int f = 0; f < 60 && lab.out("Fireball") == 0; ++f) lab.h.step(1);  // the cast leaves
    ASSERT_EQ(lab.out("Fireball"), 1) << "the cast left within a second";
    lab.h.step(2);
    press();                                   // 0.05 s after it
    int most = 0;
    for (int f = 0; f < 30; ++f) {
        lab.h.step(1);
        most = std::max(most, lab.out("Fireball"));
    }
    EXPECT_EQ(most, 1);
}

TEST_F(AttackTest, WithoutTheGemOrWithAWallInTheWayNoFireballLeaves) {
    press();  // no fire gem
    lab.h.step(40);
    EXPECT_EQ(fireballs(), 0);
    EXPECT_FALSE(lab.hero()->findPath("castFlash")->activeSelf());

    // Nose to the left wall (its face at x -144): the flash shows, no fireball.
    lab.state()->spellActive = true;
    lab.hero()->setPosition(Vec2{-136, 0});
    lab.hero()->localScale = {-1, 1, 1};
    lab.h.step(20);
    ASSERT_TRUE(spell()->obstacle);
    press();
    lab.h.step(14);
    EXPECT_TRUE(lab.hero()->findPath("castFlash")->activeSelf());
    lab.h.step(30);
    EXPECT_EQ(fireballs(), 0);
}

TEST_F(AttackTest, TheShootButtonTakesThePoseEvenWhenItCannotCastYet) {
    auto* s = spell();
    s->touchShoot();
    EXPECT_TRUE(lab.move()->shooting);
    EXPECT_EQ(heroAnim(), PlayerMovement::Attack);
    EXPECT_EQ(fireballs(), 1);  // at once, no wait
    EXPECT_EQ(s->timeElapsed, 0.f);
    lab.h.step(3);
    s->touchShoot();
    EXPECT_TRUE(lab.move()->shooting);
    EXPECT_EQ(heroAnim(), PlayerMovement::Attack);
    EXPECT_EQ(fireballs(), 1);  // within shootDelay: nothing cast
    // The pose ends with the attack clip.
    lab.h.step(30);
    EXPECT_FALSE(lab.move()->shooting);
    EXPECT_NE(heroAnim(), PlayerMovement::Attack);
    // Held or dead: refused.
    lab.h.step(30);
    lab.move()->onhold = true;
    s->touchShoot();
    lab.move()->onhold = false;
    lab.state()->death = true;
    s->touchShoot();
    EXPECT_EQ(lab.out("Fireball"), 0);
}

// The stroke cracks at once; the fireball's roar comes with the fireball, 0.2 s
// later, over the crack; the shoot button's fireball has its roar and no
// crack; a blocked cast and effects switched off are silent.
TEST_F(AttackTest, TheWhipCracksAndEachFireballRoarsAsItLeaves) {
    std::vector<RecordingAudio::Play> plays;
    auto audio = std::make_unique<RecordingAudio>();
    audio->log = &plays;
    lab.h.engine().setAudio(std::move(audio));
    auto count = [&](const char* clip) {
        return std::count_if(plays.begin(), plays.end(), [&](auto& p) { return p.clip == clip; });
    };
    lab.state()->spellActive = true;
    lab.h.step(30);
    press();
    EXPECT_EQ(count("sound/shoot.wav"), 1);
    EXPECT_EQ(count("sound/fireball.wav"), 0);
    for (int f = 0; f < 30 && fireballs() == 0; ++f) {
        EXPECT_EQ(count("sound/fireball.wav"), 0);
        lab.h.step(1);
    }
    EXPECT_EQ(count("sound/fireball.wav"), 1) << "as the fireball leaves";

    lab.h.step(60);
    plays.clear();
    spell()->touchShoot();
    EXPECT_EQ(count("sound/fireball.wav"), 1);
    EXPECT_EQ(count("sound/shoot.wav"), 0);

    // Nose to the left wall: the crack, the flash, no fireball and no roar.
    lab.h.step(60);
    lab.hero()->setPosition(Vec2{-136, 0});
    lab.hero()->localScale = {-1, 1, 1};
    lab.h.step(20);
    plays.clear();
    press();
    lab.h.step(30);
    EXPECT_EQ(count("sound/shoot.wav"), 1);
    EXPECT_EQ(count("sound/fireball.wav"), 0);

    lab.h.step(60);
    lab.state()->fxActive = false;
    lab.hero()->setPosition(Vec2{0, 0});
    lab.hero()->localScale = {1, 1, 1};
    lab.h.step(20);
    plays.clear();
    press();
    lab.h.step(30);
    spell()->touchShoot();
    EXPECT_TRUE(plays.empty());
}

TEST_F(AttackTest, ADestroyedStrikingAreaIsMadeAgainForTheNextStroke) {
    press();
    lab.h.step(40);
    GameObject* old = area();
    ASSERT_NE(old, nullptr);
    lab.scene().destroy(old);  // whatever destroyed it, the next stroke has one
    lab.h.step(1);
    press();
    bool struck = false;
    for (int f = 0; f < 40; ++f) {
        lab.h.step(1);
        GameObject* a = area();  // made again when the lash reaches its impact frames
        if (a && a->activeSelf()) {
            struck = true;
            EXPECT_EQ(a->tag, "Weapon");
        }
    }
    EXPECT_TRUE(struck);
}

}  // namespace
