// The traps of the traps lab (rooms/traps_lab.json) on their own clocks: the
// laser's 3 s on and off after its first 2 or 3 s, the knife's cycle with its
// blood, the pendulum's quarter swings and its sound only with effects on, the
// hidden spike rising only while the hero stands near it, the electric beam's
// firing and turns, the flying sword, the emitters' bursts from the pool (and
// their rhythm without one), and the ember that becomes a fire creature.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "enemies/DeadlySpawnBehavior.h"
#include "enemies/ElectricLaserBehavior.h"
#include "enemies/EnemyFireBehavior.h"
#include "enemies/EnemySwordBehavior.h"
#include "enemies/FlamethroverBehavior.h"
#include "enemies/GutterBehavior.h"
#include "enemies/burstEmitter.h"
#include "enemies/HiddenSpikeBehavior.h"
#include "enemies/knifeObstacleBehavior.h"
#include "enemies/laserBeamBehavior.h"
#include "enemies/pendulumBehavior.h"
#include "platform/render/animator.h"
#include "traps_lab.h"

using namespace ew;
using namespace ew::test;

namespace {

// Each seed gets its own lab, since the first delay is drawn at random and one run would show only
// one of its values. From rise to rise is 6 s, the 3 s on plus the 3 s off, so 16 s holds beams at
// about 2, 8 and 14 s, or at 3, 9 and 15 s.
TEST(Laser, FirstBeamAfter2Or3SecondsThenOn3AndOff3) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        TrapsLab lab(seed);
        ASSERT_TRUE(lab.enter());
        GameObject* beam = lab.obj("laser/beam");
        TrapsLab::Plays hum = lab.plays("laser/audio");
        std::vector<int> on = lab.risings(16 * 60, [&] { return beam->activeSelf(); }, [&] { hum.look(); });
        ASSERT_GE(on.size(), 2u);
        const double first = secs(on[0]);
        EXPECT_TRUE(std::fabs(first - 2) < 0.05 || std::fabs(first - 3) < 0.05) << "seed " << seed << ": " << first;
        EXPECT_NEAR(secs(on[1] - on[0]), 6.0, 0.05);
        // One hum for each beam: a sound that was skipped, or started again while the beam was
        // still on, would break the equality.
        EXPECT_EQ(hum.n, int(on.size()));
        EXPECT_TRUE(lab.obj("laser/lensNear")->activeSelf() && lab.obj("laser/lensFar")->activeSelf());
    }
    // With sound effects off it stays silent.
    TrapsLab quiet;
    ASSERT_TRUE(quiet.enter(false));
    TrapsLab::Plays hum = quiet.plays("laser/audio");
    // The condition is never true, so risings serves here only to step the room and poll the sound
    // each frame. Eight seconds is well past the latest first beam at 3 s, so the silence isn't
    // just a beam that has yet to come.
    quiet.risings(8 * 60, [] { return false; }, [&] { hum.look(); });
    EXPECT_EQ(hum.n, 0);
}

TEST(Knife, StartsOutAndPullsInEvery4SecondsBleedingAsItComesOut) {
    TrapsLab lab;
    ASSERT_TRUE(lab.enter());
    lab.h.step(1);
    auto* k = lab.get<game::knifeObstacleBehavior>("knife");
    GameObject* blade = lab.obj("knife/blade");
    EXPECT_EQ(blade->position(), lab.obj("knife/out")->position()) << "out from the start";
    // The first delay differs from lab to lab, so the expected time is read from the component.
    // The frame already stepped above shifts the result by 1/60 s, which the 0.05 s tolerance (3
    // frames) absorbs.
    const int first = k->timeStart + 2;
    std::vector<int> in = lab.risings(12 * 60, [&] { return !k->reveal; });
    ASSERT_GE(in.size(), 2u);
    EXPECT_NEAR(secs(in[0]), first, 0.05);
    EXPECT_NEAR(secs(in[1] - in[0]), 4.0, 0.05);
    EXPECT_GT(lab.copies("BloodDrop"), 0) << "blood each time the blade comes out";

    // The blade glides: never more than 240 units a second.
    float step = 0;
    Vec3 last = blade->position();
    // 300 frames are 5 s, longer than the 4 s cycle, so the sample takes in at least one glide
    // whatever the phase it starts in.
    for (int f = 0; f < 300; ++f) {
        lab.h.step(1);
        Vec3 d = blade->position() - last;
        step = std::max(step, std::sqrt(d.x * d.x + d.y * d.y));
        last = blade->position();
    }
    // 240 units a second at 60 frames a second is 4 units a frame; the extra 0.001 is for float
    // rounding.
    EXPECT_LE(step, 240.f / 60 + 1e-3f);
    // Without this a blade that stood still would pass the speed limit above.
    EXPECT_GT(step, 0.f);
}

TEST(Knife, WithoutItsMarkersItDoesNotCycle) {
    TrapsLab lab;
    ASSERT_TRUE(lab.enter());
    // The marker is cleared before this test steps the room, so the component meets the missing
    // marker from its first cycle on.
    lab.get<game::knifeObstacleBehavior>("knife")->idle = nullptr;
    lab.h.step(10 * 60);
    EXPECT_TRUE(lab.get<game::knifeObstacleBehavior>("knife")->reveal);
}

// A full swing takes 4 s, so 8 s reaches both extremes twice and passes the bottom every 2 s. The
// run with effects off checks only the silence; the angles are compared in the other one.
TEST(Pendulum, SwingsAbout51DegreesEachWayAndWhooshesOnlyWithEffectsOn) {
    for (bool fx : {true, false}) {
        TrapsLab lab;
        ASSERT_TRUE(lab.enter(fx));
        GameObject* p = lab.obj("pendulum");
        auto* pb = p->get<game::pendulumBehavior>();
        float lo = 0, hi = 0;
        // The rises of canPlay stand for the whooshes, while the second callback samples the angle
        // on every frame. The extremes start from 0, the upright position, so each is moved only
        // by a swing to its own side.
        std::vector<int> whoosh = lab.risings(
            8 * 60, [&] { return pb->canPlay; },
            [&] {
                lo = std::min(lo, p->localRotation);
                hi = std::max(hi, p->localRotation);
            });
        if (fx) {
            EXPECT_NEAR(hi, 51, 2);
            EXPECT_NEAR(lo, -51, 2);
            EXPECT_EQ(whoosh.size(), 4u) << "once at the bottom of each swing: at the start, and at 2, 4 and 6 s";
        } else {
            EXPECT_TRUE(whoosh.empty()) << "silent in both halves of its swing";
        }
    }
}

TEST(Pendulum, TheBladeSwingsWithIt) {
    TrapsLab lab;
    ASSERT_TRUE(lab.enter());
    GameObject* blade = lab.obj("pendulum/blade");
    const float x0 = blade->position().x;
    // The pendulum is at the bottom at 0 s and again at 2 s, so after 60 frames it is near the end
    // of its swing, where the blade is furthest from its starting x.
    lab.h.step(60);
    EXPECT_GT(std::fabs(blade->position().x - x0), 40.f);
    EXPECT_EQ(blade->tag, "Enemy");
}

TEST(HiddenSpike, RisesOnlyWhileTheHeroStandsNearAndNeverJumps) {
    TrapsLab lab;
    ASSERT_TRUE(lab.enter());
    // Half a second with the hero away, so that the height stored below is the resting one that
    // the last check returns to.
    lab.h.step(30);
    GameObject* spike = lab.obj("hiddenSpike/spike");
    GameObject* glint = lab.obj("hiddenSpike/glint");
    const float hidden = spike->position().y;
    EXPECT_FALSE(spike->get<game::HiddenSpikeBehavior>()->reveal);

    GameObject* hero = lab.hero();
    hero->setPosition(Vec2{lab.obj("hiddenSpike")->position().x - 16, 2});
    lab.h.step(3);
    EXPECT_TRUE(spike->get<game::HiddenSpikeBehavior>()->reveal);
    EXPECT_FALSE(glint->activeSelf());
    lab.h.step(3);
    // Read only 6 frames after the hero came near, while the spike is still on its way. A longer
    // wait would let it arrive, and the strict comparison with attackPos would fail.
    const float partWay = spike->position().y;
    EXPECT_GT(partWay, hidden);
    EXPECT_LT(partWay, lab.obj("hiddenSpike/attackPos")->position().y) << "it glides up, no jump";

    hero->setPosition(Vec2{200, 2});
    lab.h.step(3);
    EXPECT_FALSE(spike->get<game::HiddenSpikeBehavior>()->reveal);
    EXPECT_TRUE(glint->activeSelf());
    // The glide down takes time, so the height is compared a second later; the spike must then be
    // back at its starting height, not merely close to it.
    lab.h.step(60);
    EXPECT_FLOAT_EQ(spike->position().y, hidden) << "back down";
}

TEST(ElectricBeam, FiresOnceAndHidesAndTurnsAtItsBreaks) {
    TrapsLab lab;
    ASSERT_TRUE(lab.enter());
    lab.h.step(1);
    GameObject* e = lab.obj("electric");
    GameObject* beam = lab.obj("electric/beam");
    // The beam is switched off by hand first, so that its coming on can be put down to
    // activateBeam.
    beam->setActive(false);
    e->get<game::ElectricLaserBehavior>()->activateBeam();
    // 2.9 s is 174 frames with the beam still off; 12 more make 3.1 s, so the beam must start in
    // between, about 3 s after the call. Another 120 frames reach 5.1 s, just past the 2 s of
    // beam.
    lab.h.step(int(2.9 * 60));
    EXPECT_FALSE(beam->activeSelf());
    lab.h.step(12);
    EXPECT_TRUE(beam->activeSelf());
    lab.h.step(int(2 * 60));
    EXPECT_FALSE(e->activeSelf()) << "the whole object hides after 2 s of beam";

    // Shown again and walked past its right break, it turns back.
    e->setActive(true);
    e->setPosition(Vec2{545, 0});
    lab.h.step(1);
    EXPECT_EQ(e->localScale.x, -1);
    const float x = e->position().x;
    lab.h.step(30);
    EXPECT_LT(e->position().x, x);
}

TEST(Sword, AimsFliesAndExplodesTwoAndAHalfSecondsAfterItsFirstAimButNeverWithoutATarget) {
    TrapsLab lab;
    ASSERT_TRUE(lab.enter());
    lab.h.step(1);
    GameObject* idle = lab.obj("sword");
    GameObject* thrown = lab.spawnPrefab("EnemySword", {100, 200});
    GameObject* target = lab.marker("swordTarget", {300, 40});
    thrown->get<game::EnemySwordBehavior>()->setTarget(target);
    const Vec3 idleAt = idle->position();
    // The steps add up from the throw: 96 frames (1.6 s) and it is flying, 126 (2.1 s) and it has
    // arrived, 156 (2.6 s) and it has exploded, just after the 2.5 s mark.
    lab.h.step(int(1.6 * 60));
    EXPECT_TRUE(thrown->get<game::EnemySwordBehavior>()->canMove);
    // From (100, 200) to (300, 40) is 200 across and 160 down, an angle of about -38.7 degrees. A
    // straight flight keeps that angle, so it can be checked after the sword has set off.
    EXPECT_NEAR(thrown->rotation(), std::atan2(-160.f, 200.f) * 57.29578f, 3) << "it points at its target";
    lab.h.step(int(0.5 * 60));
    EXPECT_NEAR(thrown->position().x, 300, 1) << "there before journeyTime";
    lab.h.step(int(0.5 * 60));
    EXPECT_EQ(lab.scene().findAny("EnemySword"), nullptr);
    EXPECT_EQ(lab.out("Explosion"), 1);
    EXPECT_EQ(idle->position(), idleAt) << "the lab's sword has no target and stays";
    EXPECT_FALSE(idle->get<game::EnemySwordBehavior>()->catched);
}

// Bursts of an emitter: the frames at which its burst began, and what it fired.
struct Bursts {
    std::vector<int> at;
    int shots = 0;
};

TEST(Emitters, BurstsFromThePoolOnTheirRhythm) {
    struct Case {
        const char* trap;
        const char* shot;
        int perBurst;
        int firstMin, firstMax;  // seconds to the first burst
        double period;
    } cases[] = {
        {"flamethrower", "Flame", 6, 6, 7, 7.0},
        {"gutter", "WaterDrop", 8, 5, 7, 6.0},
    };
    for (const Case& c : cases)
        for (uint64_t seed : {1u, 2u, 3u}) {
            TrapsLab lab(seed);
            ASSERT_TRUE(lab.enter());
            lab.h.step(1);
            // Fetched as burstEmitter, so the same counters serve the flamethrower and the gutter.
            auto* e = lab.obj(c.trap)->get<game::burstEmitter>();
            int fired = 0;
            // A burst shows as ammount falling below default_ammount. It has to be refilled
            // between bursts, or there would be no second rise to measure the period by.
            std::vector<int> at = lab.risings(
                22 * 60, [&] { return e->ammount < e->default_ammount; },
                [&] { fired = std::max(fired, lab.copies(c.shot)); });
            ASSERT_GE(at.size(), 2u) << c.trap;
            const double first = secs(at[0]) + 1.0 / 60;  // counted from the room's start
            EXPECT_GE(first, c.firstMin + 0.1) << c.trap << " seed " << seed;
            EXPECT_LE(first, c.firstMax + 0.3) << c.trap << " seed " << seed;
            EXPECT_NEAR(secs(at[1] - at[0]), c.period, 0.05) << c.trap;
            EXPECT_GE(fired, 1) << c.trap;
            // The flamethrower fires 6 flames a burst and gets through at least two bursts here,
            // so copies made anew for each burst and kept would go past 6.
            EXPECT_LE(fired, c.perBurst) << c.trap << ": the pool reuses its shots";
        }
}

TEST(Emitters, KeepTheirRhythmWithoutAPoolAndFireNothing) {
    TrapsLab lab(2);
    ASSERT_TRUE(lab.enter());
    lab.scene().destroy(lab.poolObject());
    lab.h.step(1);
    auto* anim = lab.obj("flamethrower")->get<Animator>();
    // The animation state marks the bursts here, because ammount stays at its default when there
    // is no pool to fire from. With a first burst at 6 or 7 s the second comes at 13 or 14 s and a
    // third not before 20 s, so 15 s holds exactly two.
    std::vector<int> blaze = lab.risings(15 * 60, [&] { return anim->getInt("AnimState") == 1; });
    EXPECT_EQ(blaze.size(), 2u) << "bursts at 6 or 7 s and 7 s later";
    EXPECT_EQ(lab.get<game::FlamethroverBehavior>("flamethrower")->ammount,
              lab.get<game::FlamethroverBehavior>("flamethrower")->default_ammount);
    EXPECT_EQ(lab.errors(), "");
}

TEST(Ember, BecomesAFireCreatureWhereItLands) {
    TrapsLab lab;
    ASSERT_TRUE(lab.enter());
    GameObject* ember = lab.obj("ember/ember");
    GameObject* fire = lab.obj("ember/fireCreature");
    ASSERT_FALSE(fire->activeSelf());
    const float floorY = fire->position().y;
    lab.h.step(1);
    // Push it aside as it falls: the creature appears where it lands.
    ember->setPosition(Vec2{100, ember->position().y});
    // Stops on the very frame the creature appears, so the 4 s until it blazes up can be counted
    // from here; the 8 s limit keeps a failed landing from looping forever.
    for (int f = 0; f < 8 * 60 && !fire->activeSelf(); ++f) lab.h.step(1);
    ASSERT_TRUE(fire->activeSelf());
    EXPECT_FALSE(ember->activeSelf());
    EXPECT_NEAR(fire->position().x, 100, 1);
    EXPECT_FLOAT_EQ(fire->position().y, floorY);
    auto* anim = fire->get<Animator>();
    EXPECT_EQ(anim->getInt("AnimState"), 0);
    // 234 frames (3.9 s) must still show the calm state, and 12 more (4.1 s) the blazing one.
    lab.h.step(int(3.9 * 60));
    EXPECT_EQ(anim->getInt("AnimState"), 0);
    lab.h.step(12);
    EXPECT_EQ(anim->getInt("AnimState"), 1) << "blazes up 4 s after it was lit";

    // It walks to and fro, turning 16 beyond its points.
    const float left = lab.obj("ember/left")->position().x, right = lab.obj("ember/right")->position().x;
    // Seeded far outside the room so that the first sample replaces both. The creature has to be
    // between its turning points when sampling begins, or its starting place would count as an
    // extreme.
    float lo = 1e9f, hi = -1e9f;
    for (int f = 0; f < 20 * 60; ++f) {
        lab.h.step(1);
        lo = std::min(lo, fire->position().x);
        hi = std::max(hi, fire->position().x);
    }
    EXPECT_NEAR(lo, left - 16, 1.5);
    EXPECT_NEAR(hi, right + 16, 1.5);
}

TEST(Ember, IgnoresWhatIsNotSolid) {
    TrapsLab lab;
    ASSERT_TRUE(lab.enter());
    lab.h.step(1);
    auto* d = lab.get<game::DeadlySpawnBehavior>("ember/ember");
    // The box lies far from everything and is handed to the handler directly, so the outcome
    // depends on what the box is and not on a physics contact.
    GameObject* thing = lab.box("thing", {-500, -500}, {4, 4}, "Enemy", true);
    d->onTriggerEnter(*thing);
    EXPECT_TRUE(lab.obj("ember/ember")->activeSelf());
    EXPECT_FALSE(lab.obj("ember/fireCreature")->activeSelf());
}

}  // namespace

namespace {

// What hurts carries the tag "Enemy" on a trigger (the hero's damage does the
// rest); glints, glows and the spike's sensing area do not.
TEST(Harm, TheHarmfulPartsAndOnlyThoseAreTaggedEnemy) {
    TrapsLab lab;
    ASSERT_TRUE(lab.enter());
    lab.h.step(1);
    const char* harmful[] = {"gunner",        "archer",          "mandragora",  "laser/beam",
                             "electric/beam", "knife/blade",     "pendulum/blade", "hiddenSpike/spike",
                             "sword",         "ember/ember",     "ember/fireCreature"};
    // Some of these, such as the fire creature, are inactive at this point; lab.obj finds them all
    // the same, so their tags can be checked without waiting for each trap to act.
    for (const char* path : harmful) {
        GameObject* o = lab.obj(path);
        ASSERT_TRUE(o) << path;
        EXPECT_EQ(o->tag, "Enemy") << path;
        auto* c = o->get<Collider2D>();
        ASSERT_TRUE(c) << path;
        EXPECT_TRUE(c->isTrigger) << path;
    }
    // The shots aren't standing in the room, so each is spawned from its prefab, well away from
    // the traps and the hero.
    for (const char* shot : {"Bullet", "Arrow", "Flame", "WaterDrop", "Sphere"}) {
        GameObject* o = lab.spawnPrefab(shot, {-500, -500});
        ASSERT_TRUE(o) << shot;
        EXPECT_EQ(o->tag, "Enemy") << shot;
    }
    for (const char* path : {"laser", "laser/lensNear", "knife", "pendulum", "hiddenSpike/glint", "hiddenSpike/area",
                             "flamethrower", "flamethrower/burst", "gutter", "gunner/shine", "archer/flash"})
        EXPECT_NE(lab.obj(path)->tag, "Enemy") << path;
}

// Every trap and shooter that sounds by itself: heard with sound effects on,
// never with them off.
TEST(Harm, TrapSoundsOnlyWithEffectsOn) {
    const char* sources[] = {"laser/audio",  "knife/audio",  "pendulum/audio", "flamethrower/audio",
                             "gutter/audio", "archer/audio", "mandragora/audio"};
    for (bool fx : {true, false}) {
        TrapsLab lab;
        ASSERT_TRUE(lab.enter(fx));
        std::vector<TrapsLab::Plays> plays;
        for (const char* s : sources) plays.push_back(lab.plays(s));
        // 12 s is enough for the slowest source: the mandragora's first scream comes 8 s after a
        // delay of 1 to 3 s, so at 11 s at the latest. The loop takes each entry by reference,
        // because a copy would lose its count after every frame.
        lab.risings(12 * 60, [] { return false; }, [&] {
            for (auto& p : plays) p.look();
        });
        for (size_t i = 0; i < plays.size(); ++i) {
            if (fx) {
                EXPECT_GT(plays[i].n, 0) << sources[i];
            } else {
                EXPECT_EQ(plays[i].n, 0) << sources[i];
            }
        }
    }
}

}  // namespace
