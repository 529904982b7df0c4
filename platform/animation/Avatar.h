#pragma once
// A humanoid avatar: the mapping from humanoid bones to the transforms of one model. Animators
// hold one; bone lookup gives the transform, or none when the model lacks the bone.

#include <vector>

#include "tovra/platform/animation/HumanBone.h"

namespace animation {

class Avatar : public engine::Reflectable {
public:
    // The mapped transform, or nullptr when the bone is unmapped or its transform is gone.
    engine::Transform* GetBone(HumanBodyBones bone) const;
    // Maps bone to transform (nullptr removes the mapping).
    void SetBone(HumanBodyBones bone, engine::Transform* transform);
    // Whether every bone an IK-driven humanoid needs (spine, head, arms, legs) is mapped.
    bool IsHuman() const;

    void DescribeSettings(engine::SettingsVisitor& settings) override;

    std::vector<HumanBone> humanBones;
};

}  // namespace animation
