/*
 * Checks a trace sample for NaN and infinity, field by field in a fixed order, and gives the label
 * of the first group that fails.
 */
#include "sim/TraceSource.h"

#include <cmath>
#include <utility>

namespace sim {

namespace {

bool Finite(engine::Vector3 value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

}  // namespace

const char* TraceSample::NonFiniteValue() const {
    // Each row is evaluated before the loop starts, so row order alone decides which label wins:
    // with a NaN in both pitch and drag, "rotation" is returned. `grounded` is a bool and has no
    // row.
    const std::pair<bool, const char*> values[] = {
        {Finite(rootPosition), "root position"},
        {Finite(rootVelocity), "root velocity"},
        {std::isfinite(feetHeight), "feet height"},
        {std::isfinite(motionHeight), "motion height"},
        {std::isfinite(yaw) && std::isfinite(pitch) && std::isfinite(roll), "rotation"},
        {Finite(headPosition), "head position"},
        {Finite(leftHandPosition), "left hand position"},
        {Finite(rightHandPosition), "right hand position"},
        {std::isfinite(bodyHeight) && std::isfinite(bodyYaw), "body collider"},
        {std::isfinite(drag), "drag"},
        {Finite(moveDirection), "move direction"},
        {Finite(inputDirection), "input direction"},
    };
    for (const auto& [finite, name] : values) {
        if (!finite) {
            return name;
        }
    }
    return nullptr;
}

}  // namespace sim
