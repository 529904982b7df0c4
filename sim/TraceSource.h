#pragma once
// Where each frame's trace row comes from: the player's state after the frame. Whoever binds
// the player to the run (sim/Bindings.cpp) supplies one; PathTraceSource reads plain scene
// objects when nothing better is bound.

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

    // The first value that is not finite ("root position"), or nullptr when all are.
    const char* NonFiniteValue() const;
};

class TraceSource {
public:
    virtual ~TraceSource() = default;
    // Called once a frame, after the scene stepped. `deltaTime` is the frame's length.
    virtual void Sample(engine::Scene& scene, float deltaTime, TraceSample& sample) = 0;
};

}  // namespace sim
