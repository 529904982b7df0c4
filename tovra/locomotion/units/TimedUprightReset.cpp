#include "tovra/locomotion/units/TimedUprightReset.h"

#include <algorithm>

#include "tovra/platform/engine/Transform.h"

namespace tovra::timed_upright_reset {

bool Begin(engine::Transform& transform, engine::Quaternion& start, engine::Quaternion& end,
           float duration, float& timer) {
    end = engine::maths::AngleAxis(engine::maths::Yaw(transform.Rotation()), engine::maths::kUp);
    if (duration <= 0.0f) {
        transform.SetRotation(end);
        return false;
    }
    start = transform.Rotation();
    timer = 0.0f;
    return true;
}

bool Advance(engine::Transform& transform, engine::Quaternion start, engine::Quaternion end,
             float duration, float& timer, float frameTime) {
    timer += frameTime;
    // A duration set to 0 or less while a reset runs ends it at once instead of dividing by 0.
    float t = duration > 0.0f ? timer / duration : 1.0f;
    transform.SetRotation(engine::maths::Nlerp(start, end, std::clamp(t, 0.0f, 1.0f)));
    return t < 1.0f;
}

}  // namespace tovra::timed_upright_reset
