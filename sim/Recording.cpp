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
    const float t = static_cast<float>((time - from.time) / (to.time - from.time));
    Pose pose;
    pose.position = from.pose.position + (to.pose.position - from.pose.position) * t;
    pose.rotation = engine::maths::Nlerp(from.pose.rotation, to.pose.rotation, t);
    return pose;
}

std::string_view ActionKindName(ActionKind kind) {
    switch (kind) {
        case ActionKind::SetUnit:
            return "setUnit";
        case ActionKind::Invoke:
            return "invoke";
    }
    return "invoke";
}

}  // namespace sim
