#pragma once
// Brings an imported humanoid into the rest pose the rig expects, and says what it changed:
// upright (+y up), facing +z with its left at -x, in metres, its soles on y = 0 with the hips
// above the origin, and its arms held out level (an A-pose becomes a T-pose). It also finds the
// viewpoint: from the file's VRM look-at or first-person offset, else between the eye bones,
// else from the head's height and the top of the mesh, else from the head alone. The importer
// then gives every bone this rest pose without rotation or scale, whatever its local axes were.

#include <string>
#include <vector>

#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/scenefile/LoadError.h"

namespace animation {

class GltfNodeTree;
class HumanoidBoneMap;
struct GltfSkinnedMesh;

class AvatarRestPose {
public:
    // False with the reason in `error` when the model cannot be stood up (its bones coincide,
    // or its arms point to the wrong sides).
    bool Normalise(const GltfNodeTree& tree, const HumanoidBoneMap& bones,
                   const std::vector<GltfSkinnedMesh>& meshes, const std::string& file,
                   scenefile::LoadError& error);

    // Every node's rest matrix, in the model's space after normalising (metres, engine axes).
    const std::vector<engine::Matrix4>& World() const { return world_; }
    engine::Vector3 Position(int node) const {
        return engine::Vector3(world_[static_cast<std::size_t>(node)][3]);
    }
    // The viewpoint, and its height above the soles (m).
    engine::Vector3 Eye() const { return eye_; }
    float EyeHeight() const { return eye_.y; }
    // What was changed, one sentence each, in order.
    const std::vector<std::string>& Notes() const { return notes_; }

private:
    struct Measure;
    void Upright(const HumanoidBoneMap& bones, engine::Quaternion& rotation);
    void FaceForward(const HumanoidBoneMap& bones, engine::Quaternion& rotation);
    bool ArmsOut(const GltfNodeTree& tree, const HumanoidBoneMap& bones, const std::string& file,
                 scenefile::LoadError& error);

    std::vector<engine::Matrix4> world_;
    engine::Vector3 eye_{0.0f};
    std::vector<std::string> notes_;
};

}  // namespace animation
