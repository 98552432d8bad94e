// The traps lab with the real hero: whatever harms him (flames, drops, beams,
// blades, spikes, arrows, shots) costs half a heart at a time, and never
// again before his invulnerable time of 150 frame ticks has run out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/HeroVariables.h"
#include "traps_lab.h"

using namespace ew;
using namespace ew::test;

TEST(TrapHarm, EachTrapHurtsTheHeroOncePerInvulnerableTime) {
    struct Spot {
        const char* near;
        Vec2 at;
    };
    const Spot spots[] = {
        {"flamethrower", {40, 0}}, {"gutter", {168, 0}},   {"archer", {300, 0}}, {"laser", {296, 0}},
        {"electric", {470, 0}},    {"knife", {500, 0}},    {"pendulum", {568, 40}}, {"hiddenSpike", {604, 0}},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.near);
        TrapsLab lab;
        ASSERT_TRUE(lab.enter(false));
        game::HeroVariables* hv = lab.state();
        ASSERT_NE(hv, nullptr);
        hv->hearts = hv->totalHearts = 8;
        GameObject* hero = lab.hero();
        ASSERT_NE(hero, nullptr);
        std::vector<int> hurt;
        int last = hv->hearts;
        for (int f = 1; f <= 720; ++f) {
            // The hero stays by the trap (the knock would carry him off); the
            // pendulum's blade sweeps at the height of a jump.
            if (f % 30 == 1) hero->setPosition(s.at);
            lab.h.step(1);
            if (hv->hearts < last) {
                EXPECT_EQ(last - hv->hearts, 1) << "frame " << f;
                hurt.push_back(f);
            }
            last = hv->hearts;
        }
        for (size_t i = 1; i < hurt.size(); ++i) EXPECT_GE(hurt[i] - hurt[i - 1], 150) << "hits at " << hurt[i - 1] << " and " << hurt[i];
        EXPECT_FALSE(hurt.empty()) << "the hero stood by it for 12 s unhurt";
    }
}
