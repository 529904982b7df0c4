#pragma once
// A trace source over plain scene objects named by path: the root object's position and
// rotation, its velocity from the change since the last frame, the head and hand objects'
// positions. What it cannot know from transforms alone (grounded, the motion unit's height)
// reads false and 0. Paths that name no object read as zeros; Resolve says which.

#include <string>
#include <vector>

#include "sim/TraceSource.h"
#include "tovra/platform/engine/Object.h"
#include "tovra/platform/engine/Transform.h"

namespace sim {

struct TracePaths {
    std::string root = "Player";
    std::string head;
    std::string leftHand;
    std::string rightHand;
};

class PathTraceSource : public TraceSource {
public:
    explicit PathTraceSource(TracePaths paths) : paths_(std::move(paths)) {}

    // Looks the paths up; the paths that named no object are appended to `missing`.
    void Resolve(engine::Scene& scene, std::vector<std::string>& missing);

    void Sample(engine::Scene& scene, float deltaTime, TraceSample& sample) override;

private:
    TracePaths paths_;
    engine::Ref<engine::Transform> root_, head_, left_, right_;
    bool resolved_ = false;
    bool havePrevious_ = false;
    engine::Vector3 previousRoot_{0, 0, 0};
};

}  // namespace sim
