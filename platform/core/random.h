#pragma once
// The one random source of the game; tests seed it.
#include <cstdint>
#include <random>

namespace ew {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    // Both ends included.
    int range(int lo, int hi);
    float range(float lo, float hi);
    float value();  // 0..1 inclusive

private:
    std::mt19937_64 gen_;
};

}  // namespace ew
