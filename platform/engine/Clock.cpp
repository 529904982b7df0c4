#include "tovra/platform/engine/Clock.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "tovra/platform/engine/Log.h"

namespace engine {

void Clock::SetTimeScale(float scale) {
    if (!std::isfinite(scale)) {
        // Every clock reading and every step after it would be lost.
        Log::Warning(fmt::format("Clock refused a time scale that is not finite ({}); it stays {}",
                                 scale, timeScale_));
        return;
    }
    timeScale_ = scale < 0.0f ? 0.0 : scale;
}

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
