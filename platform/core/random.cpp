#include "platform/core/random.h"

#include <utility>

namespace ew {

int Random::range(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(gen_);
}

float Random::value() {
    // 2^24 + 1 evenly spaced steps from 0 to 1, both ends included; a float
    // holds every one of them exactly.
    constexpr uint64_t kSteps = uint64_t(1) << 24;
    uint64_t n = std::uniform_int_distribution<uint64_t>(0, kSteps)(gen_);
    return float(n) / float(kSteps);
}

float Random::range(float lo, float hi) {
    float t = value();
    return (1 - t) * lo + t * hi;  // exact at both ends, whichever is larger
}

}  // namespace ew
