#include "tovra/embodiment/YawFollower.h"

#include <cstring>

#include "tovra/platform/engine/Transform.h"

namespace tovra {

namespace {

// Bit for bit, not by float comparison (which takes -0 for +0): the kept turn must be exactly the
// one the rotation gives.
bool SameBits(const engine::Quaternion& a, const engine::Quaternion& b) {
    return std::memcmp(&a, &b, sizeof(engine::Quaternion)) == 0;
}

}  // namespace

void YawFollower::Follow(const engine::Transform& source, engine::Transform& target) {
    engine::Quaternion followed = source.LocalRotation();
    if (turnedOnce_ && SameBits(followed, followed_) && SameBits(target.LocalRotation(), turned_)) {
        return;
    }
    target.SetLocalEulerAngles({0.0f, engine::maths::EulerAngles(followed).y, 0.0f});
    turnedOnce_ = true;
    followed_ = followed;
    turned_ = target.LocalRotation();
}

}  // namespace tovra
