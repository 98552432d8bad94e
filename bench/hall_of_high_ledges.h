#pragma once
// The frame the room benchmarks measure: the hall of the high ledges (scene_21)
// with the whip owned, so its two walkers are out, its dialog taken as read,
// and hearts enough that the hero walking into the walkers lives through every
// iteration (a dead hero would make it a frame of debris).
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "state/HeroVariables.h"
#include "tests/story_seen.h"

namespace ew::bench {

inline void enterHallOfHighLedges(Harness& h) {
    h.engine().log().quiet = true;
    h.loadRoom("scene_0");
    h.step(1);
    test::storySeen(h.engine());
    if (GameObject* v = h.engine().scene().find("HeroVariables")) {
        auto* hv = v->get<game::HeroVariables>();
        hv->whipActive = true;
        hv->hearts = 1000000;
    }
    h.loadRoom("scene_21");
    h.step(60);
}

}  // namespace ew::bench
