// Touch play: a headless frame in the hall of the high ledges played by a
// finger on the joystick with the touch controls shown (set it beside
// BM_FrameInTheHallOfHighLedges, the same frame by the keys), and the pass
// that hands each frame's fingers to the controls, alone.
#include <benchmark/benchmark.h>

#include "bench/hall_of_high_ledges.h"
#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "platform/render/ui.h"
#include "state/HeroVariables.h"

namespace {

using namespace ew;

// The hall of the high ledges with the touch controls shown and a finger
// holding the joystick to the right.
void enterByTouch(Harness& h) {
    bench::enterHallOfHighLedges(h);
    ScriptEvent finger;
    finger.kind = ScriptEvent::Kind::Finger;
    finger.finger = 1;
    finger.point = {108, 68};  // the joystick pushed all the way right
    h.apply(finger);
    h.step(1);
}

Harness::Options touch() {
    Harness::Options o;
    o.touchControls = true;
    return o;
}

void BM_FrameInTheHallOfHighLedgesByTouch(benchmark::State& state) {
    Harness h(touch(), game::registerGameTypes);
    enterByTouch(h);
    for (auto _ : state) h.step(1);
}
BENCHMARK(BM_FrameInTheHallOfHighLedgesByTouch)->Unit(benchmark::kMicrosecond);

void BM_TouchControlsTakeTheFingers(benchmark::State& state) {
    Harness h(touch(), game::registerGameTypes);
    enterByTouch(h);
    for (auto _ : state) ui::trackPointers(h.engine());
}
BENCHMARK(BM_TouchControlsTakeTheFingers)->Unit(benchmark::kMicrosecond);

}  // namespace
