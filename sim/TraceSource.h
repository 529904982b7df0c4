#pragma once
// Where each frame's trace row comes from: the player's state after the frame. Whoever binds
// the player to the run (sim/Bindings.cpp) supplies one; PathTraceSource reads plain scene
// objects when nothing better is bound.

#include <string_view>
#include <vector>

#include "tovra/platform/engine/Maths.h"

namespace engine {
class Scene;
}

namespace sim {

struct TraceSample {
    engine::Vector3 rootPosition{0, 0, 0};
    engine::Vector3 rootVelocity{0, 0, 0};
    // Height of the feet (the character's feet point), for the height profile.
    float feetHeight = 0;
    bool grounded = false;
    // The motion unit's height: the tracked head's height above the feet.
    float motionHeight = 0;
    // Degrees, as the character's Euler angles (yaw = y, pitch = x, roll = z) in [0, 360).
    float yaw = 0;
    float pitch = 0;
    float roll = 0;
    engine::Vector3 headPosition{0, 0, 0};
    engine::Vector3 leftHandPosition{0, 0, 0};
    engine::Vector3 rightHandPosition{0, 0, 0};
    // The body collider's height (m) and its yaw (degrees, as the other angles).
    float bodyHeight = 0;
    float bodyYaw = 0;
    // The drag slowing the body (1/s): the rigid-body driver's own (its motion unit's
    // deceleration while the controls ask for less than the body's speed), or the body's.
    float drag = 0;
    // The motion unit's move direction (its movement this frame, m/s) and the player unit's
    // input direction (what the controls ask for).
    engine::Vector3 moveDirection{0, 0, 0};
    engine::Vector3 inputDirection{0, 0, 0};

    // The first value that is not finite ("root position"), or nullptr when all are.
    const char* NonFiniteValue() const;
};

// One humanoid bone of the player's model after a frame, in world space.
struct BonePose {
    std::string_view bone;
    engine::Vector3 position{0, 0, 0};
    engine::Quaternion rotation{1, 0, 0, 0};
};

class TraceSource {
public:
    virtual ~TraceSource() = default;
    // Called once a frame, after the scene stepped. `deltaTime` is the frame's length.
    virtual void Sample(engine::Scene& scene, float deltaTime, TraceSample& sample) = 0;
    // Every humanoid bone of the player's model, after Sample; none when there is no model.
    virtual void SampleBones(std::vector<BonePose>& bones) { bones.clear(); }
};

}  // namespace sim
