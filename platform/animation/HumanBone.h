/*
 * Pairs one humanoid bone with the transform that plays it, and shows both to a settings visitor
 * under fixed names.
 */
#pragma once
// One entry of an avatar: which humanoid bone a model's transform plays.

#include "tovra/platform/animation/HumanBodyBones.h"
#include "tovra/platform/engine/Reflectable.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"

namespace animation {

class HumanBone : public engine::Reflectable {
public:
    HumanBone() = default;
    HumanBone(HumanBodyBones bone_, engine::Transform* transform_)
        : bone(bone_), transform(transform_) {}

    // The visitor gets the fields themselves, not copies.
    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("bone", bone, "Which humanoid bone.");
        settings("transform", transform, "The object that is that bone.");
    }

    // An entry made without arguments says Hips until this is set.
    HumanBodyBones bone = HumanBodyBones::Hips;
    engine::Ref<engine::Transform> transform;
};

}  // namespace animation
