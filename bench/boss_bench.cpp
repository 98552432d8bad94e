// What a frame costs in the two boss arenas, with the fight going on: the
// game's own work headless (the boss's cycle, the hero, the health bar), a
// frame of the death chain with its explosions and blood in the air, and the
// same fight drawn at 1280x720 with the software renderer.
#include <benchmark/benchmark.h>

#include <string>

#include "bosses/BossBehavior.h"
#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "platform/sdl/sdl_main.h"
#include "state/HeroVariables.h"

namespace {

using namespace ew;

struct Arena {
    const char* room;
    const char* boss;
};
const Arena kArenas[] = {{"scene_boss_monk", "Boss"}, {"scene_boss_spider", "Spider"}};

// The arena with its fight started and endless: the boss cannot fall, the
// hero cannot die, the hero stands in the open.
game::BossBehavior* openFight(Harness& h, const Arena& a) {
    h.engine().log().quiet = true;
    if (!h.loadRoom("scene_boot")) return nullptr;
    game::HeroVariables* hv = h.engine().scene().find("HeroVariables")->get<game::HeroVariables>();
    hv->whipActive = hv->cutscene_boss_monk = hv->cutscene_boss_spider = true;
    if (!h.loadRoom(a.room)) return nullptr;
    h.step(1);
    GameObject* b = h.engine().scene().find(a.boss);
    auto* boss = b ? b->get<game::BossBehavior>() : nullptr;
    if (!boss) return nullptr;
    boss->lifes = 1 << 30;
    b->call("battleMode");
    h.step(60 * 6);
    return boss;
}

void keepAlive(Harness& h) {
    if (GameObject* o = h.engine().scene().find("HeroVariables")) o->get<game::HeroVariables>()->hearts = 8;
}

void BM_ArenaFrame(benchmark::State& state) {
    const Arena& a = kArenas[state.range(0)];
    Harness h(Harness::Options{}, game::registerGameTypes);
    if (!openFight(h, a)) return state.SkipWithError("no arena");
    for (auto _ : state) {
        keepAlive(h);
        h.step(1);
    }
    state.SetLabel(a.room);
}
BENCHMARK(BM_ArenaFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The death chain: sixteen explosions over eight seconds, each with its blood.
void BM_ArenaDeathChainFrame(benchmark::State& state) {
    const Arena& a = kArenas[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        Harness h(Harness::Options{}, game::registerGameTypes);
        game::BossBehavior* boss = openFight(h, a);
        if (!boss) return state.SkipWithError("no arena");
        boss->death = true;
        state.ResumeTiming();
        for (int f = 0; f < 60 * 8; ++f) h.step(1);
    }
    state.SetLabel(std::string(a.room) + ", 480 frames");
}
BENCHMARK(BM_ArenaDeathChainFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ArenaDrawnFrame(benchmark::State& state) {
    const Arena& a = kArenas[state.range(0)];
    Harness h(Harness::Options{}, game::registerGameTypes);
    h.engine().setPresenter(makeOffscreenPresenter(1280, 720));
    if (!openFight(h, a)) return state.SkipWithError("no arena");
    for (auto _ : state) {
        keepAlive(h);
        h.step(1);
        h.engine().presenter().render(h.engine());
    }
    state.SetLabel(std::string(a.room) + ", game and drawing");
}
BENCHMARK(BM_ArenaDrawnFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
