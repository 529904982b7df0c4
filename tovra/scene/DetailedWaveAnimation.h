#pragma once
// Swings an arm and curls its fingers on two sine waves of the scaled game time (the fingers
// at twice the arm's frequency, 0.3 s ahead). The engine calls Update.

#include <vector>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/Transform.h"

namespace tovra {

class DetailedWaveAnimation : public engine::Component {
public:
    engine::Ref<engine::Transform> upperArmBone;
    engine::Ref<engine::Transform> forearmBone;
    engine::Ref<engine::Transform> handBone;
    std::vector<engine::Ref<engine::Transform>> fingerBones;
    float speed = 1.0f;               // radians per second of game time
    float maxArmRotation = 10.0f;     // degrees
    float maxFingerRotation = 30.0f;  // degrees

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void Update() override;

private:
    void WarnAboutMissingBonesOnce();

    bool warnedMissingBones_ = false;
};

}  // namespace tovra
