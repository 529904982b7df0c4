#include "sim/Recording.h"

#include <cmath>

namespace sim {

Pose PoseTrack::Evaluate(double time) const {
    return At(FirstKeyAfter(keys, time), time);
}

Pose PoseTrack::At(std::size_t after, double time) const {
    if (keys.empty()) {
        return Pose{};
    }
    if (after == 0) {
        return keys.front().pose;
    }
    if (after == keys.size()) {
        return keys.back().pose;
    }
    const PoseKey& from = keys[after - 1];
    const PoseKey& to = keys[after];
    // At a key the key holds as written: a recording with a key every frame (the live page's)
    // then replays exactly the poses it recorded.
    if (time == from.time) {
        return from.pose;
    }
    // upper_bound guarantees to.time > time >= from.time, so the span is positive.
    const double span = (time - from.time) / (to.time - from.time);
    const float t = static_cast<float>(span);
    Pose pose;
    pose.position = from.pose.position + (to.pose.position - from.pose.position) * t;
    if (!std::isfinite(pose.position.x) || !std::isfinite(pose.position.y) ||
        !std::isfinite(pose.position.z)) {
        // The difference of two keys can overflow a float (3e38 and -3e38) where their blend
        // cannot: weighted in double, the blend of two floats is back within float range.
        pose.position = engine::Vector3(glm::dvec3(from.pose.position) * (1.0 - span) +
                                        glm::dvec3(to.pose.position) * span);
    }
    pose.rotation = engine::maths::Nlerp(from.pose.rotation, to.pose.rotation, t);
    return pose;
}

std::string_view ActionKindName(ActionKind kind) {
    switch (kind) {
        case ActionKind::SetUnit:
            return "setUnit";
        case ActionKind::Invoke:
            return "invoke";
        case ActionKind::ConfigureUnit:
            return "configureUnit";
        case ActionKind::SetActive:
            return "setActive";
        case ActionKind::SetEnabled:
            return "setEnabled";
        case ActionKind::SetTimeScale:
            return "setTimeScale";
    }
    return "invoke";
}

}  // namespace sim
