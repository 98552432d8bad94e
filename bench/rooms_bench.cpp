// The real catacomb rooms: how long a room change takes once the fade is over
// (the old room ends, the file is read, parsed and built, the first frame runs),
// and a headless frame in the busiest of them with its walkers out.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/hall_of_high_ledges.h"
#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/headless/harness.h"
#include "state/HeroVariables.h"

namespace {

using namespace ew;

const std::vector<std::string> kRooms = {"scene_0",  "scene_1",  "scene_2",  "scene_3",  "scene_4",  "scene_5",
                                         "scene_6",  "scene_7",  "scene_8",  "scene_9",  "scene_10", "scene_11",
                                         "scene_17", "scene_18", "scene_19", "scene_20", "scene_21", "scene_22",
                                         "scene_31", "scene_41", "scene_50", "scene_51", "scene_52", "scene_53",
                                         "scene_54"};

// Enters every catacomb room in turn, one room change per iteration.
void BM_EnterCatacombRoom(benchmark::State& state) {
    Harness h(Harness::Options{}, game::registerGameTypes);
    h.engine().log().quiet = true;
    size_t i = 0;
    for (auto _ : state) {
        h.loadRoom(kRooms[i++ % kRooms.size()]);
        h.step(1);
    }
    state.SetLabel(std::to_string(kRooms.size()) + " rooms in turn");
}
BENCHMARK(BM_EnterCatacombRoom)->Unit(benchmark::kMillisecond);

// A frame in the hall of the high ledges with the whip owned: two walkers out.
void BM_FrameInTheHallOfHighLedges(benchmark::State& state) {
    Harness h(Harness::Options{}, game::registerGameTypes);
    bench::enterHallOfHighLedges(h);
    h.input().forcedAxes["Horizontal"] = 1;
    for (auto _ : state) h.step(1);
}
BENCHMARK(BM_FrameInTheHallOfHighLedges)->Unit(benchmark::kMicrosecond);

}  // namespace
