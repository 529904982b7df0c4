/*
 * Supplies the table that pairs each humanoid bone's name with its enumerator's value, for code
 * that has to turn one into the other. It has 52 rows, from Hips at 0 to RightLittleDistal at 51,
 * in the order of the enumeration. The values are taken from the enumerators themselves, so moving
 * one in the header needs no edit here, while a new bone needs a row of its own. LastBone has no
 * row because it is a count, so it cannot be named as if it were a bone.
 */
#include "tovra/platform/animation/HumanBodyBones.h"

namespace animation {

// The argument is unnamed because its value is never read: its type alone picks this overload
// among the descriptions of other enums.
const engine::EnumDescription& DescribeEnum(HumanBodyBones) {
    using B = HumanBodyBones;
    // Built on the first call and kept until the program ends; C++ makes that first construction
    // happen once even when several threads call together. Changing a string changes the name by
    // which scene files refer to the bone, so existing files would no longer match it.
    static const engine::EnumDescription description(
        "HumanBodyBones",
        {
            {"Hips", static_cast<int>(B::Hips)},
            {"Spine", static_cast<int>(B::Spine)},
            {"Chest", static_cast<int>(B::Chest)},
            {"UpperChest", static_cast<int>(B::UpperChest)},
            {"Neck", static_cast<int>(B::Neck)},
            {"Head", static_cast<int>(B::Head)},
            {"LeftShoulder", static_cast<int>(B::LeftShoulder)},
            {"LeftUpperArm", static_cast<int>(B::LeftUpperArm)},
            {"LeftLowerArm", static_cast<int>(B::LeftLowerArm)},
            {"LeftHand", static_cast<int>(B::LeftHand)},
            {"RightShoulder", static_cast<int>(B::RightShoulder)},
            {"RightUpperArm", static_cast<int>(B::RightUpperArm)},
            {"RightLowerArm", static_cast<int>(B::RightLowerArm)},
            {"RightHand", static_cast<int>(B::RightHand)},
            {"LeftUpperLeg", static_cast<int>(B::LeftUpperLeg)},
            {"LeftLowerLeg", static_cast<int>(B::LeftLowerLeg)},
            {"LeftFoot", static_cast<int>(B::LeftFoot)},
            {"LeftToes", static_cast<int>(B::LeftToes)},
            {"RightUpperLeg", static_cast<int>(B::RightUpperLeg)},
            {"RightLowerLeg", static_cast<int>(B::RightLowerLeg)},
            {"RightFoot", static_cast<int>(B::RightFoot)},
            {"RightToes", static_cast<int>(B::RightToes)},
            {"LeftThumbProximal", static_cast<int>(B::LeftThumbProximal)},
            {"LeftThumbIntermediate", static_cast<int>(B::LeftThumbIntermediate)},
            {"LeftThumbDistal", static_cast<int>(B::LeftThumbDistal)},
            {"LeftIndexProximal", static_cast<int>(B::LeftIndexProximal)},
            {"LeftIndexIntermediate", static_cast<int>(B::LeftIndexIntermediate)},
            {"LeftIndexDistal", static_cast<int>(B::LeftIndexDistal)},
            {"LeftMiddleProximal", static_cast<int>(B::LeftMiddleProximal)},
            {"LeftMiddleIntermediate", static_cast<int>(B::LeftMiddleIntermediate)},
            {"LeftMiddleDistal", static_cast<int>(B::LeftMiddleDistal)},
            {"LeftRingProximal", static_cast<int>(B::LeftRingProximal)},
            {"LeftRingIntermediate", static_cast<int>(B::LeftRingIntermediate)},
            {"LeftRingDistal", static_cast<int>(B::LeftRingDistal)},
            {"LeftLittleProximal", static_cast<int>(B::LeftLittleProximal)},
            {"LeftLittleIntermediate", static_cast<int>(B::LeftLittleIntermediate)},
            {"LeftLittleDistal", static_cast<int>(B::LeftLittleDistal)},
            {"RightThumbProximal", static_cast<int>(B::RightThumbProximal)},
            {"RightThumbIntermediate", static_cast<int>(B::RightThumbIntermediate)},
            {"RightThumbDistal", static_cast<int>(B::RightThumbDistal)},
            {"RightIndexProximal", static_cast<int>(B::RightIndexProximal)},
            {"RightIndexIntermediate", static_cast<int>(B::RightIndexIntermediate)},
            {"RightIndexDistal", static_cast<int>(B::RightIndexDistal)},
            {"RightMiddleProximal", static_cast<int>(B::RightMiddleProximal)},
            {"RightMiddleIntermediate", static_cast<int>(B::RightMiddleIntermediate)},
            {"RightMiddleDistal", static_cast<int>(B::RightMiddleDistal)},
            {"RightRingProximal", static_cast<int>(B::RightRingProximal)},
            {"RightRingIntermediate", static_cast<int>(B::RightRingIntermediate)},
            {"RightRingDistal", static_cast<int>(B::RightRingDistal)},
            {"RightLittleProximal", static_cast<int>(B::RightLittleProximal)},
            {"RightLittleIntermediate", static_cast<int>(B::RightLittleIntermediate)},
            {"RightLittleDistal", static_cast<int>(B::RightLittleDistal)},
        });
    // The reference stays good for later callers because the table is static, not a local that
    // dies with the call.
    return description;
}

}  // namespace animation
