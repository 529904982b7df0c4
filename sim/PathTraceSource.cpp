/*
 * Fills a TraceSample from up to four transforms found by their scene paths. Resolve looks the
 * paths up and keeps references; Sample reads positions through them, calling Resolve itself if
 * that has not happened yet. Root velocity comes from the position kept by the previous Sample, so
 * calls must follow the order of the steps.
 */
#include "sim/PathTraceSource.h"

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"

namespace sim {

namespace {

engine::Transform* FindTransform(engine::Scene& scene, const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    engine::GameObject* object = scene.Find(path);
    return object != nullptr ? &object->GetTransform() : nullptr;
}

engine::Vector3 PositionOf(const engine::Ref<engine::Transform>& transform) {
    return transform ? transform->Position() : engine::Vector3(0, 0, 0);
}

}  // namespace

void PathTraceSource::Resolve(engine::Scene& scene, std::vector<std::string>& missing) {
    const std::pair<const std::string*, engine::Ref<engine::Transform>*> slots[] = {
        {&paths_.root, &root_},
        {&paths_.head, &head_},
        {&paths_.leftHand, &left_},
        {&paths_.rightHand, &right_},
    };
    for (const auto& [path, ref] : slots) {
        ref->Reset(FindTransform(scene, *path));
        // An empty path means the slot is unused and is not reported; only a path that was given
        // but not found is.
        if (!path->empty() && !*ref) {
            missing.push_back(*path);
        }
    }
    resolved_ = true;
}

void PathTraceSource::Sample(engine::Scene& scene, float deltaTime, TraceSample& sample) {
    if (!resolved_) {
        std::vector<std::string> ignored;
        Resolve(scene, ignored);
    }
    sample = TraceSample{};
    if (root_) {
        sample.rootPosition = root_->Position();
        sample.feetHeight = sample.rootPosition.y;
        const engine::Vector3 euler = root_->EulerAngles();
        sample.pitch = euler.x;
        sample.yaw = euler.y;
        sample.roll = euler.z;
        // The first sample has no earlier position to compare with, and a zero deltaTime would
        // divide by zero. Moving from x 1.0 to 1.5 with deltaTime 0.25 gives 2.
        if (havePrevious_ && deltaTime > 0) {
            sample.rootVelocity = (sample.rootPosition - previousRoot_) / deltaTime;
        }
        previousRoot_ = sample.rootPosition;
        havePrevious_ = true;
    }
    sample.headPosition = PositionOf(head_);
    sample.leftHandPosition = PositionOf(left_);
    sample.rightHandPosition = PositionOf(right_);
}

}  // namespace sim
