#pragma once
// Turns a transform about its own vertical to another's local yaw, as
// target.SetLocalEulerAngles({0, source.LocalEulerAngles().y, 0}) does: the body under the head,
// the model under the body, every frame. The followed rotation is mostly where it was the frame
// before, and the same rotation in gives the same turn out, bit for bit; so while neither the
// followed rotation nor the target's own has changed since the last turn, the yaw's
// trigonometry and the write are left out.

#include "tovra/platform/engine/Maths.h"

namespace engine {
class Transform;
}

namespace tovra {

class YawFollower {
public:
    void Follow(const engine::Transform& source, engine::Transform& target);

private:
    // The source's local rotation at the last turn, and the target's right after it. When both
    // hold these again the turn would write the rotation the target holds, whichever transforms
    // they are.
    bool turnedOnce_ = false;
    engine::Quaternion followed_ = engine::maths::Identity();
    engine::Quaternion turned_ = engine::maths::Identity();
};

}  // namespace tovra
