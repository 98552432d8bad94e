#pragma once
// The legs of the catacomb run (tests/catacomb_run_test.cpp): a new game in
// scene_0 through the whip, the map and the ring into the sewer outfall
// (scene_12), where longer runs go on from.
#include <vector>

#include "tests/walker.h"

namespace ew::walk {
const std::vector<Leg>& catacombRun();
}
