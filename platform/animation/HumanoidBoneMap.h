#pragma once
// Which node of a glTF model plays each humanoid bone, and where that came from. The avatar
// importer fills it from the model's VRM humanoid (1.0's VRMC_vrm or 0.x's VRM extension) where
// there is one, else from the node names of the rigging convention that names the most bones,
// then applies the user's bone map file on top; it refuses a model that lacks any of the bones
// a humanoid needs, naming them all.

#include <array>
#include <string>
#include <vector>

#include "tovra/platform/animation/HumanBodyBones.h"
#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/scenefile/LoadError.h"

namespace tinygltf {
class Model;
}

namespace animation {

class GltfNodeTree;

class HumanoidBoneMap {
public:
    // The bones every humanoid must have (the hips, spine and head, both arms and both legs).
    static const std::vector<HumanBodyBones>& RequiredBones();

    // False with the reason in `error`. `boneMapFile` may be empty.
    bool Build(const tinygltf::Model& model, const GltfNodeTree& tree, const std::string& file,
               const std::string& boneMapFile, scenefile::LoadError& error);

    // The node of a bone, or -1.
    int Node(HumanBodyBones bone) const { return nodes_[static_cast<std::size_t>(bone)]; }
    int LeftEye() const { return leftEye_; }
    int RightEye() const { return rightEye_; }
    // Where the viewpoint sits relative to a node (its local space, glTF's axes), when the
    // model's VRM data says so: `eyeBase` is -1 otherwise.
    int EyeBase() const { return eyeBase_; }
    engine::Vector3 EyeOffset() const { return eyeOffset_; }
    // "the VRM 1.0 humanoid", "the node names of the Mixamo convention", ...
    const std::string& Source() const { return source_; }

private:
    struct Reader;
    bool FromVrm1(const Reader& reader, scenefile::LoadError& error);
    bool FromVrm0(const Reader& reader, scenefile::LoadError& error);
    void FromNames(const Reader& reader);
    bool ApplyBoneMapFile(const Reader& reader, const std::string& boneMapFile,
                          scenefile::LoadError& error);
    bool Check(const Reader& reader, scenefile::LoadError& error) const;

    std::array<int, kHumanBoneCount> nodes_{};
    int leftEye_ = -1;
    int rightEye_ = -1;
    int eyeBase_ = -1;
    engine::Vector3 eyeOffset_{0.0f};
    std::string source_;
    // Where each bone's node was named, for messages ("/extensions/VRMC_vrm/...").
    std::array<std::string, kHumanBoneCount> pointers_;
};

}  // namespace animation
