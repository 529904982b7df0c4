#pragma once
// Builds a humanoid mannequin for scenes and tests: a model root carrying an Animator whose
// avatar maps every humanoid bone, in a T-pose of the given height with the usual proportions,
// y up and facing +z (its left is -x). Each bone is a scene object named after its humanoid
// bone; the shoulders are bones of their own, so scaling one scales the arm below it.

#include <string>

#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/engine/Scene.h"

namespace animation {

class MannequinBuilder {
public:
    static Animator& Build(engine::Scene& scene, float height = 1.7f,
                           std::string name = "Mannequin", engine::Transform* parent = nullptr);
};

}  // namespace animation
