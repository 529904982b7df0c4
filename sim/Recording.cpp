#include "sim/Recording.h"

namespace sim {

Pose PoseTrack::Evaluate(double time) const {
    if (keys.empty()) {
        return Pose{};
    }
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](double t, const PoseKey& key) { return t < key.time; });
    if (after == keys.begin()) {
        return keys.front().pose;
    }
    if (after == keys.end()) {
        return keys.back().pose;
    }
    const PoseKey& from = *std::prev(after);
    const PoseKey& to = *after;
    // upper_bound guarantees to.time > time >= from.time, so the span is positive.
    const double t = (time - from.time) / (to.time - from.time);
    Pose pose;
    // Weighted in double: the difference of two keys can overflow a float (3e38 and -3e38)
    // where their blend cannot, and the blend of two floats is back within float range.
    const glm::dvec3 blended =
        glm::dvec3(from.pose.position) * (1.0 - t) + glm::dvec3(to.pose.position) * t;
    pose.position = engine::Vector3(blended);
    pose.rotation =
        engine::maths::Nlerp(from.pose.rotation, to.pose.rotation, static_cast<float>(t));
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
    }
    return "invoke";
}

}  // namespace sim
