#include "tovra/platform/engine/Clock.h"

#include <algorithm>

namespace engine {

void Clock::BeginFrame(double wallDelta) {
    wallDelta = std::max(0.0, wallDelta);
    ++frameCount_;
    unscaledDelta_ = wallDelta;
    unscaledTime_ += wallDelta;
    // A long stall must not make the game clock, and with it physics, leap.
    delta_ = std::min(wallDelta, maximumDelta_) * timeScale_;
    time_ += delta_;
    accumulator_ += delta_;
    stepsThisFrame_ = 0;
}

bool Clock::BeginFixedStep() {
    // Frame and step of equal length must give one step a frame despite rounding.
    const double tolerance = fixedDelta_ * 1e-6;
    if (accumulator_ + tolerance < fixedDelta_) {
        return false;
    }
    accumulator_ = std::max(0.0, accumulator_ - fixedDelta_);
    fixedTime_ += fixedDelta_;
    ++stepsThisFrame_;
    inFixedStep_ = true;
    return true;
}

}  // namespace engine
