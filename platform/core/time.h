#pragma once
#include <cstdint>

namespace ew {

// The clocks of the frame loop. Headless runs use a fixed 1/60 s frame.
struct Time {
    static constexpr float kFixedStep = 0.02f;     // physics step, seconds of scaled time
    static constexpr float kFrameRate = 60.f;
    static constexpr float kMaxFrameTime = 0.1f;   // longer real frames are clamped

    double gameTime = 0;        // scaled seconds since the app started
    double realTime = 0;        // unscaled seconds since the app started
    float deltaTime = 0;        // this frame, scaled
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = kFixedStep;
    float timeScale = 1;
    uint64_t frameCount = 0;
    double physicsAccumulator = 0;
};

}  // namespace ew
