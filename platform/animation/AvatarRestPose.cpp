/*
 * Normalise copies the node tree's world matrices into world_, poses the meshes with them, and
 * then works out one rotation, one scale and one shift to apply to the tree's nodes. Upright and
 * FaceForward only refine the rotation; world_ stays in the file's own space until the combined
 * placement is multiplied in. ArmsOut comes after that, because it compares arm directions with
 * the engine's left and right. Position reads world_, so what it returns depends on which of these
 * steps have run. After a failure world_ and notes_ may be half finished, so results count only
 * once Normalise returns true.
 */
#include "tovra/platform/animation/AvatarRestPose.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "tovra/platform/animation/GltfMeshReader.h"
#include "tovra/platform/animation/GltfNodeTree.h"
#include "tovra/platform/animation/HumanoidBoneMap.h"
#include "tovra/platform/animation/TwoBoneIKSolver.h"

namespace animation {

namespace {

using B = HumanBodyBones;

// An adult's eyes sit this much higher than the top of the neck, relative to that height.
constexpr float kEyeOverNeckTop = 1.06f;
// Between the top of the neck and the top of the head, the eyes sit this far up.
constexpr float kEyeInHead = 0.45f;
// Arms, hands and turns closer than this to what is wanted are left alone (degrees).
constexpr float kLevelEnough = 1.0f;
// The eye heights (m) of models that can be worn: the rig scales a model by the player's height
// over its own, which must stay a sane number.
constexpr float kSmallestEyeHeight = 0.01f;
constexpr float kLargestEyeHeight = 100.0f;
// How far from its origin a bone of a normalised model may stand (m).
constexpr float kFarthest = 1e4f;

// A zero-length vector has no direction and gives 0, which ArmsOut reads as already aligned, so a
// joint that coincides with its child is not turned. The clamp matters because rounding can push
// the cosine of parallel vectors to something like 1.0000001, for which acos returns NaN.
float DegreesBetween(engine::Vector3 a, engine::Vector3 b) {
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths <= 0.0f) {
        return 0.0f;
    }
    return std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)) *
           engine::maths::kRadiansToDegrees;
}

std::string AxisName(engine::Vector3 axis) {
    const char* names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        if (axis[i] != 0.0f) {
            return std::string(axis[i] > 0.0f ? "+" : "-") + names[i];
        }
    }
    return "?";
}

}  // namespace

// Turns by a whole world axis rather than the spine's exact direction, so a slight lean in the
// rest pose is kept. A z-up model with spine (0, 0.1, 0.6) gets axis (0, 0, 1) and a quarter turn
// onto +y. Must run before FaceForward, which measures yaw about a y that is already vertical.
void AvatarRestPose::Upright(const HumanoidBoneMap& bones, engine::Quaternion& rotation) {
    const engine::Vector3 spine =
        rotation * (Position(bones.Node(B::Head)) - Position(bones.Node(B::Hips)));
    // The model's up is the world axis nearest its spine.
    int largest = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::abs(spine[i]) > std::abs(spine[largest])) {
            largest = i;
        }
    }
    engine::Vector3 axis(0.0f);
    axis[largest] = spine[largest] > 0.0f ? 1.0f : -1.0f;
    if (axis == engine::maths::kUp) {
        return;
    }
    // Opposite vectors leave the turning axis undefined, so an upside-down model gets an explicit
    // half turn about the forward axis instead of relying on FromToRotation.
    const engine::Quaternion turn = axis == -engine::maths::kUp
                                        ? glm::angleAxis(3.14159265f, engine::maths::kForward)
                                        : TwoBoneIKSolver::FromToRotation(axis, engine::maths::kUp);
    rotation = turn * rotation;
    notes_.push_back(fmt::format("stood it upright: its up was {}", AxisName(axis)));
}

void AvatarRestPose::FaceForward(const HumanoidBoneMap& bones, engine::Quaternion& rotation) {
    // Facing follows from where the model's left and right are: its right is +x when it faces
    // +z.
    auto across = [&](B left, B right) {
        return rotation * (Position(bones.Node(right)) - Position(bones.Node(left)));
    };
    engine::Vector3 right =
        across(B::LeftUpperLeg, B::RightUpperLeg) + across(B::LeftUpperArm, B::RightUpperArm);
    right.y = 0.0f;
    if (glm::length(right) < 1e-6f) {
        return;
    }
    // With right at +x this gives +z, the wanted facing. A model whose right lies at +z faces -x,
    // so yaw is -90 and the turn below is +90.
    const engine::Vector3 forward = glm::cross(glm::normalize(right), engine::maths::kUp);
    float yaw = std::atan2(forward.x, forward.z) * engine::maths::kRadiansToDegrees;
    // Snaps to the nearest quarter turn within 10 degrees, so small asymmetries in the limbs do
    // not leave the model slightly askew: 87 becomes 90 and 4 becomes 0, which means no turn,
    // while 30 is kept as it is.
    const float quarter = std::round(yaw / 90.0f) * 90.0f;
    if (std::abs(yaw - quarter) < 10.0f) {
        yaw = quarter;
    }
    if (std::abs(yaw) < kLevelEnough) {
        return;
    }
    rotation =
        glm::angleAxis(-yaw * engine::maths::kDegreesToRadians, engine::maths::kUp) * rotation;
    // A half turn reads the same either way.
    const float turned = std::abs(yaw) == 180.0f ? 180.0f : -yaw;
    notes_.push_back(fmt::format("turned it {}° about the vertical to face +z", turned));
}

bool AvatarRestPose::Normalise(const GltfNodeTree& tree, const HumanoidBoneMap& bones,
                               const std::vector<GltfSkinnedMesh>& meshes, const std::string& file,
                               scenefile::LoadError& error) {
    notes_.clear();
    world_.assign(tree.NodeCount(), engine::Matrix4(1.0f));
    for (int node : tree.Order()) {
        world_[static_cast<std::size_t>(node)] = tree.World(node);
    }
    const int hips = bones.Node(B::Hips);
    const int head = bones.Node(B::Head);
    // Upright needs a direction from hips to head; with both at one point there is none.
    if (glm::length(Position(head) - Position(hips)) < 1e-6f) {
        error = {file, fmt::format("/nodes/{}", head), "the head stands where the hips are"};
        return false;
    }

    // The vertices are posed before world_ is changed, so they stay in the file's space and need
    // the rotation applied when they are measured.
    std::vector<engine::Vector3> rest;
    GltfPosedMesh posed;
    for (const GltfSkinnedMesh& mesh : meshes) {
        if (!GltfMeshReader::Pose(mesh, world_, posed)) {
            error = {file, fmt::format("/nodes/{}", mesh.node),
                     "its mesh's skin moves vertices out of range"};
            return false;
        }
        rest.insert(rest.end(), posed.positions.begin(), posed.positions.end());
    }

    engine::Quaternion rotation = engine::maths::Identity();
    Upright(bones, rotation);
    FaceForward(bones, rotation);
    // Facing +z, every right bone stands at larger x than its left one.
    for (auto [left, right] : {std::pair{B::LeftUpperLeg, B::RightUpperLeg},
                               std::pair{B::LeftUpperArm, B::RightUpperArm}}) {
        // FaceForward looks at the sum of both pairs, so one swapped pair can be outvoted by the
        // other; each pair is therefore tested by itself.
        if ((rotation * (Position(bones.Node(right)) - Position(bones.Node(left)))).x <= 0.0f) {
            error = {file, fmt::format("/nodes/{}", bones.Node(left)),
                     fmt::format("{} stands on the model's right while the other limbs' left "
                                 "bones stand on its left; are its left and right bones swapped?",
                                 engine::EnumName(left))};
            return false;
        }
    }

    // Heights in the turned model, before scaling and placing it.
    float ground = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
    // Starting from the opposite extremes lets the first vertex set both heights. Without vertices
    // the foot and toe bones give the ground; if none of those exist either, ground stays huge and
    // the eye height check below fails.
    for (const engine::Vector3& vertex : rest) {
        const float height = (rotation * vertex).y;
        ground = std::min(ground, height);
        top = std::max(top, height);
    }
    const engine::Vector3 headAt = rotation * Position(head);
    std::string eyeSource;
    if (rest.empty()) {
        for (B foot : {B::LeftFoot, B::RightFoot, B::LeftToes, B::RightToes}) {
            if (bones.Node(foot) >= 0) {
                ground = std::min(ground, (rotation * Position(bones.Node(foot))).y);
            }
        }
    }
    engine::Vector3 eye = headAt;
    if (bones.EyeBase() >= 0) {
        // The offset belongs to the eye base node's own space, so that node's matrix carries it
        // into the model before the turn.
        const engine::Vector3 offset = GltfNodeTree::ToEngine(bones.EyeOffset());
        eye = rotation * engine::Vector3(world_[static_cast<std::size_t>(bones.EyeBase())] *
                                         engine::Vector4(offset, 1.0f));
        eyeSource = "the file's VRM viewpoint";
    } else if (bones.LeftEye() >= 0 && bones.RightEye() >= 0) {
        eye = rotation * (Position(bones.LeftEye()) + Position(bones.RightEye())) * 0.5f;
        eyeSource = "its eye bones";
    } else if (!rest.empty() && top > headAt.y) {
        // For a head bone at 1.50 and a mesh top at 1.80 the eyes come out at 1.635. Their x and z
        // stay those of the head bone.
        eye.y = headAt.y + kEyeInHead * (top - headAt.y);
        eyeSource = "its head and the top of its mesh";
    } else {
        // Last resort, from proportions alone: a head bone 1.50 above the ground puts the eyes at
        // 1.59.
        eye.y = ground + kEyeOverNeckTop * (headAt.y - ground);
        eyeSource = "its head bone";
    }
    const float eyeHeight = eye.y - ground;
    if (!(eyeHeight > 0.0f) || !std::isfinite(eyeHeight)) {
        error = {file, fmt::format("/nodes/{}", head),
                 "the eyes do not stand above the soles of the feet"};
        return false;
    }

    float scale = 1.0f;
    // The unit is guessed from size: 1600 is taken as millimetres and 160 as centimetres, both
    // giving 1.6 m. Exactly 20 stays in metres and exactly 300 counts as centimetres.
    if (eyeHeight > 300.0f) {
        scale = 0.001f;
        notes_.push_back("scaled it from millimetres to metres");
    } else if (eyeHeight > 20.0f) {
        scale = 0.01f;
        notes_.push_back("scaled it from centimetres to metres");
    }
    if (!(eyeHeight * scale >= kSmallestEyeHeight && eyeHeight * scale <= kLargestEyeHeight)) {
        error = {file, fmt::format("/nodes/{}", head),
                 fmt::format("has its eyes {} m above its soles; a humanoid from {} m to {} m to "
                             "the eyes can be worn",
                             eyeHeight * scale, kSmallestEyeHeight, kLargestEyeHeight)};
        return false;
    }
    const engine::Vector3 hipsAt = rotation * Position(hips);
    // The shift is applied after turning and scaling, so it is given in metres: with soles at -5
    // in a centimetre model, y moves by 0.05.
    const engine::Vector3 shift(-hipsAt.x * scale, -ground * scale, -hipsAt.z * scale);
    const engine::Matrix4 place = glm::translate(engine::Matrix4(1.0f), shift) *
                                  glm::scale(engine::Matrix4(1.0f), engine::Vector3(scale)) *
                                  glm::mat4_cast(rotation);
    for (int node : tree.Order()) {
        world_[static_cast<std::size_t>(node)] = place * world_[static_cast<std::size_t>(node)];
    }
    // The eye was found in the turned model: only the scale and the shift remain to apply.
    eye_ = shift + scale * eye;
    if (glm::length(shift) > 0.001f) {
        notes_.push_back(
            fmt::format("moved it so that its soles stand on y = 0 below its hips, "
                        "by ({:.3f}, {:.3f}, {:.3f}) m",
                        shift.x, shift.y, shift.z));
    }

    // The ground and the eye are fixed by now, so moving the arms cannot change them.
    if (!ArmsOut(tree, bones, file, error)) {
        return false;
    }
    for (int node : tree.Order()) {
        const engine::Vector3 at = Position(node);
        // Written so that NaN fails too.
        if (!(std::abs(at.x) <= kFarthest && std::abs(at.y) <= kFarthest &&
              std::abs(at.z) <= kFarthest)) {
            error = {file, fmt::format("/nodes/{}", node),
                     fmt::format("stands farther than {} m from the model's origin", kFarthest)};
            return false;
        }
    }
    // This only decides whether a note is written; world_ is not changed here. Scale counts too,
    // so a centimetre model whose nodes were otherwise plain now has columns of length 0.01 and
    // gets the note.
    bool rotated = false;
    for (int node : tree.Order()) {
        const glm::mat3 linear(world_[static_cast<std::size_t>(node)]);
        rotated = rotated || glm::length(linear[0] - engine::Vector3(1, 0, 0)) > 1e-4f ||
                  glm::length(linear[1] - engine::Vector3(0, 1, 0)) > 1e-4f ||
                  glm::length(linear[2] - engine::Vector3(0, 0, 1)) > 1e-4f;
    }
    if (rotated) {
        notes_.push_back(
            "gave every bone its rest pose without rotation or scale, and bound "
            "the meshes to it");
    }
    notes_.push_back(
        fmt::format("measured its eyes {:.3f} m above its soles, from {}", eye_.y, eyeSource));
    return true;
}

// Works along each arm from the shoulder outwards and aims its links straight out to the side,
// which also straightens a bent elbow or wrist. Expects world_ to be upright and facing +z
// already.
bool AvatarRestPose::ArmsOut(const GltfNodeTree& tree, const HumanoidBoneMap& bones,
                             const std::string& file, scenefile::LoadError& error) {
    struct Arm {
        const char* side;
        engine::Vector3 out;
        B upper, lower, hand, middle;
    };
    const Arm arms[2] = {{"left", -engine::maths::kRight, B::LeftUpperArm, B::LeftLowerArm,
                          B::LeftHand, B::LeftMiddleProximal},
                         {"right", engine::maths::kRight, B::RightUpperArm, B::RightLowerArm,
                          B::RightHand, B::RightMiddleProximal}};
    float raised[2] = {0.0f, 0.0f};
    for (int side = 0; side < 2; ++side) {
        const Arm& arm = arms[side];
        const engine::Vector3 upperArm =
            Position(bones.Node(arm.lower)) - Position(bones.Node(arm.upper));
        const float fromLevel = DegreesBetween(upperArm, arm.out);
        // Measured against its own side, a level arm gives 0 and one hanging straight down gives
        // 90, so more than 100 means it points across the body.
        if (fromLevel > 100.0f) {
            error = {file, fmt::format("/nodes/{}", bones.Node(arm.upper)),
                     fmt::format("the {} arm reaches across to the model's other side; are the "
                                 "left and right bones swapped?",
                                 arm.side)};
            return false;
        }
        raised[side] = fromLevel;
        const B chain[3][2] = {
            {arm.upper, arm.lower}, {arm.lower, arm.hand}, {arm.hand, arm.middle}};
        for (const auto& link : chain) {
            const int joint = bones.Node(link[0]);
            const int child = bones.Node(link[1]);
            if (child < 0) {
                continue;
            }
            // Positions are read anew for each link because the previous turn has moved everything
            // further down the chain.
            const engine::Vector3 pivot = Position(joint);
            const engine::Vector3 along = Position(child) - pivot;
            if (DegreesBetween(along, arm.out) <= kLevelEnough) {
                continue;
            }
            // Moves the pivot to the origin, rotates, and moves it back, so the joint stays put
            // while its subtree swings around it.
            const engine::Matrix4 turn =
                glm::translate(engine::Matrix4(1.0f), pivot) *
                glm::mat4_cast(TwoBoneIKSolver::FromToRotation(along, arm.out)) *
                glm::translate(engine::Matrix4(1.0f), -pivot);
            for (int node : tree.Subtree(joint)) {
                world_[static_cast<std::size_t>(node)] =
                    turn * world_[static_cast<std::size_t>(node)];
            }
        }
    }
    if (raised[0] > kLevelEnough || raised[1] > kLevelEnough) {
        notes_.push_back(
            fmt::format("brought its arms level, the left by {:.0f}° and the right by "
                        "{:.0f}°, so that it rests in a T-pose",
                        raised[0], raised[1]));
    }
    return true;
}

}  // namespace animation
