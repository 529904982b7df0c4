/*
 * Steps the three components independently, so a direction turning toward another does not keep
 * its length on the way: with a step of 0.25, (0, 1, 0) heading for (1, 0, 0) becomes (0.25, 0.75,
 * 0).
 */
#include "tovra/platform/characters/SmoothedVector3.h"

#include <cmath>

namespace characters {

namespace {

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

void SmoothedVector3::Update(float deltaTime) {
    // Checked before the division, which therefore never sees a zero or negative smoothing time.
    if (smoothTime_ <= 0.001f) {
        current_ = target_;
        return;
    }
    float step = deltaTime / smoothTime_;
    // A negative step would make MoveTowards walk away from the target.
    if (step <= 0.0f) {
        return;
    }
    current_.x = MoveTowards(current_.x, target_.x, step);
    current_.y = MoveTowards(current_.y, target_.y, step);
    current_.z = MoveTowards(current_.z, target_.z, step);
}

}  // namespace characters
