#pragma once
// A vector that follows a target at a bounded rate: each update moves every component toward
// the target by elapsed / smoothTime, stopping at the target. A smoothing time of 0.001 s or
// less jumps straight to the target. Drivers smooth their floor normal with it.

#include "tovra/platform/engine/Maths.h"

namespace engine {
class SettingsVisitor;
}

namespace characters {

class SmoothedVector3 {
public:
    SmoothedVector3() = default;
    SmoothedVector3(engine::Vector3 value, float smoothTime)
        : current_(value), target_(value), smoothTime_(smoothTime) {}

    engine::Vector3 Current() const { return current_; }
    void SetCurrent(engine::Vector3 value) { current_ = value; }
    engine::Vector3 Target() const { return target_; }
    void SetTarget(engine::Vector3 value) { target_ = value; }
    float SmoothTime() const { return smoothTime_; }
    void SetSmoothTime(float seconds) { smoothTime_ = seconds; }

    void Update(float deltaTime);

private:
    engine::Vector3 current_{0.0f};
    engine::Vector3 target_{0.0f};
    float smoothTime_ = 0.0f;
};

}  // namespace characters
