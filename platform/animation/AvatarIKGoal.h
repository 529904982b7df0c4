#pragma once
// The four limb ends an animator can pull toward a goal in its IK pass.

#include "tovra/platform/engine/EnumDescription.h"

namespace animation {

enum class AvatarIKGoal : int { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

inline constexpr int kAvatarIKGoalCount = 4;

const engine::EnumDescription& DescribeEnum(AvatarIKGoal);

}  // namespace animation
