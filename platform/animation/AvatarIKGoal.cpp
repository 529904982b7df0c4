/*
 * Gives the limb goals their names and numbers as one description, built on first call and shared.
 */
#include "tovra/platform/animation/AvatarIKGoal.h"

namespace animation {

const engine::EnumDescription& DescribeEnum(AvatarIKGoal) {
    static const engine::EnumDescription description(
        "AvatarIKGoal", {{"LeftFoot", 0}, {"RightFoot", 1}, {"LeftHand", 2}, {"RightHand", 3}});
    return description;
}

}  // namespace animation
