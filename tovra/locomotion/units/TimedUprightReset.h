#pragma once
// The timed return to upright that both 6DOF turning units share: the character's rotation is
// interpolated from where the reset began to its own heading with pitch and roll removed. The
// units keep the state (start, end, timer, whether a reset runs) and call these two steps.

#include "tovra/platform/engine/Maths.h"

namespace engine {
class Transform;
}

namespace tovra::timed_upright_reset {

// Records the upright end (the transform's yaw about world up) in end. With duration 0 or less
// the transform is set upright at once and false is returned; otherwise start and timer are set
// and true is returned (a reset now runs).
bool Begin(engine::Transform& transform, engine::Quaternion& start, engine::Quaternion& end,
           float duration, float& timer);

// One frame of a running reset: advances timer by frameTime and sets the rotation between start
// and end. Returns whether the reset still runs (false once the end is written).
bool Advance(engine::Transform& transform, engine::Quaternion start, engine::Quaternion end,
             float duration, float& timer, float frameTime);

}  // namespace tovra::timed_upright_reset
