#pragma once
// The bone names of common rigging conventions, by humanoid bone, for models that come without a
// humanoid bone map. The avatar importer tries each convention on a model's node names and keeps
// the one that names the most bones. Names compare without case, separators (space . _ - :),
// a namespace before the last ':' ("mixamorig:"), a deform prefix "DEF-" and a 3ds Max biped
// prefix "Bip01 " / "Bip001 ".

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tovra/platform/animation/HumanBodyBones.h"

namespace animation {

struct RiggingConvention {
    std::string name;
    // The node name of each humanoid bone; empty where the convention has none.
    std::array<std::string, kHumanBoneCount> boneNames;
    // The same names as Normalise gives them.
    std::array<std::string, kHumanBoneCount> normalisedNames;
    // The eye bones, which the rig does not drive but which tell where the eyes are; empty where
    // the convention has none. Normalised.
    std::string leftEye;
    std::string rightEye;
};

class RiggingConventions {
public:
    // Humanoid bone names, Mixamo, VRoid, Blender's metarig and Rigify, Unreal's mannequin and
    // the 3ds Max biped, in that order (the order breaks ties).
    static const std::vector<RiggingConvention>& All();

    // A node name reduced to what conventions compare: lower case, no separators, no prefix.
    static std::string Normalise(std::string_view nodeName);

    // The humanoid bone a normalised name plays in the convention, if any.
    static std::optional<HumanBodyBones> BoneOf(const RiggingConvention& convention,
                                                std::string_view normalisedName);
};

}  // namespace animation
