#pragma once
// The analytic two-bone IK solver shared by the animator's hand and foot goals and the rig's
// two-bone IK constraint. It turns root and mid (and, for the rotation goal, the tip) so that the
// tip reaches the target: bone lengths are kept, an unreachable target leaves the chain straight
// toward it, and the bend lies in the plane of root, target and hint.

#include <cstdint>

#include "tovra/platform/animation/PoseStream.h"
#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/engine/Transform.h"

namespace animation {

struct TwoBoneIKGoal {
    engine::Vector3 targetPosition{0.0f};
    engine::Quaternion targetRotation{1, 0, 0, 0};
    // 0 leaves root and mid alone (the tip where it is), 1 puts the tip on the target.
    float positionWeight = 1.0f;
    float rotationWeight = 0.0f;  // 0 keeps the tip's rotation, 1 takes the target's
    bool hasHint = false;
    engine::Vector3 hint{0.0f};  // world point the mid joint bends toward
    // 0 keeps the current bend plane, 1 bends toward the hint (when the position is solved).
    float hintWeight = 1.0f;
};

class TwoBoneIKSolver {
public:
    // Expects mid below root and tip below mid in the hierarchy (callers check this once).
    static void Solve(engine::Transform& root, engine::Transform& mid, engine::Transform& tip,
                      const TwoBoneIKGoal& goal);
    // The same, for a chain whose bones may be owed the rotation the pose stream puts back at
    // the start of a frame (owed holds root, mid and tip): the solve starts from the owed
    // rotations and gives every owed bone one, its solved rotation or else the owed one.
    static void Solve(engine::Transform& root, engine::Transform& mid, engine::Transform& tip,
                      const TwoBoneIKGoal& goal, PoseStream::Handover* owed);
    // Gives each owed bone of a chain its owed rotation.
    static void GiveOwed(engine::Transform* const bones[3], PoseStream::Handover* owed);

    // Whether the three bones are distinct and form one line of descent, root to tip.
    static bool IsChain(const engine::Transform* root, const engine::Transform* mid,
                        const engine::Transform* tip);

    // What IsChain found for three bones, which holds while the scene's hierarchy version stays:
    // bones change parents only by being re-parented or destroyed.
    struct ChainCheck {
        const engine::Transform* bones[3] = {nullptr, nullptr, nullptr};
        std::uint64_t hierarchyVersion = ~std::uint64_t(0);
        bool chain = false;
    };
    static bool IsChain(const engine::Transform* root, const engine::Transform* mid,
                        const engine::Transform* tip, std::uint64_t hierarchyVersion,
                        ChainCheck& check);

    // The shortest rotation taking direction `from` to direction `to` (neither need be unit).
    static engine::Quaternion FromToRotation(engine::Vector3 from, engine::Vector3 to);
};

}  // namespace animation
