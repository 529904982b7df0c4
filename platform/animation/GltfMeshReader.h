#pragma once
// Reads the meshes of a glTF model's scene for the avatar importer, in the engine's axes (fronts
// still counter-clockwise seen from outside): each
// node's mesh becomes one skinned mesh whose primitives are merged (triangles, strips and fans;
// points and lines are left out), with its joints, inverse bind matrices, blend shapes (named by
// the file's "targetNames") and default weights. A mesh without a skin is bound to its own node,
// so every mesh moves the same way. Pose() evaluates the skin for given node matrices, which the
// importer uses to measure the model at rest and to rebind it after normalising its rest pose.

#include <cstdint>
#include <string>
#include <vector>

#include "tovra/platform/animation/Mesh.h"
#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/scenefile/LoadError.h"

namespace tinygltf {
class Model;
}

namespace animation {

class GltfNodeTree;

struct GltfSkinnedMesh {
    int node = -1;  // the node that shows the mesh
    std::string name;
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector3> normals;  // empty, or one per position
    std::vector<std::uint32_t> triangles;
    std::vector<SubMesh> subMeshes;
    std::vector<BoneWeight> weights;  // indices into joints
    std::vector<int> joints;          // nodes
    std::vector<engine::Matrix4> inverseBind;
    std::vector<std::string> shapeNames;
    std::vector<std::vector<engine::Vector3>> shapePositions;
    std::vector<std::vector<engine::Vector3>> shapeNormals;
    std::vector<float> shapeWeights;
};

// A mesh's geometry as a pose puts it.
struct GltfPosedMesh {
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector3> normals;
    std::vector<std::vector<engine::Vector3>> shapePositions;
    std::vector<std::vector<engine::Vector3>> shapeNormals;
};

class GltfMeshReader {
public:
    // The most vertices read from one model, all meshes together, each blend shape's offsets
    // counting as vertices too.
    static constexpr std::size_t kMaxVertices = 1u << 23;
    static constexpr std::size_t kMaxBlendShapes = 1024;

    // False with the reason in `error`.
    static bool Read(const tinygltf::Model& model, const GltfNodeTree& tree,
                     const std::string& file, std::vector<GltfSkinnedMesh>& meshes,
                     std::vector<std::string>& notes, scenefile::LoadError& error);

    // The mesh skinned by the nodes' matrices (indexed by node); false when the pose gives
    // numbers that are not finite.
    static bool Pose(const GltfSkinnedMesh& mesh, const std::vector<engine::Matrix4>& nodeWorld,
                     GltfPosedMesh& posed);
};

}  // namespace animation
