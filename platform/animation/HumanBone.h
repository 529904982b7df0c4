#pragma once
// One entry of an avatar: which humanoid bone a model's transform plays.

#include "platform/animation/HumanBodyBones.h"
#include "platform/engine/Reflectable.h"
#include "platform/engine/SettingsVisitor.h"
#include "platform/engine/Transform.h"

namespace animation {

class HumanBone : public engine::Reflectable {
public:
    HumanBone() = default;
    HumanBone(HumanBodyBones bone_, engine::Transform* transform_)
        : bone(bone_), transform(transform_) {}

    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("bone", bone);
        settings("transform", transform);
    }

    HumanBodyBones bone = HumanBodyBones::Hips;
    engine::Ref<engine::Transform> transform;
};

}  // namespace animation
