#pragma once
// The node hierarchy of a glTF model's scene for the avatar importer: which nodes the scene
// shows, each one's parent, a parents-first order, and each node's rest matrix in the engine's
// axes. glTF's axes (+y up, the model facing +z, its left at +x) become the engine's (x right,
// y up, z forward) by mirroring x, so a model facing +z keeps facing +z with its left at -x.
// Children out of range, a node with two parents, cycles, nesting deeper than a scene file's and
// non-finite or degenerate transforms are refused with their JSON pointer.

#include <string>
#include <vector>

#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/scenefile/LoadError.h"

namespace tinygltf {
class Model;
}

namespace animation {

class GltfNodeTree {
public:
    static constexpr std::size_t kMaxNodes = 65536;
    // As deep as a scene file's objects may nest.
    static constexpr int kMaxDepth = 256;

    // False with the reason in `error`.
    bool Build(const tinygltf::Model& model, const std::string& file, scenefile::LoadError& error);

    std::size_t NodeCount() const { return parents_.size(); }
    // The scene's nodes, each after its parent.
    const std::vector<int>& Order() const { return order_; }
    bool InScene(int node) const;
    // -1 for a root of the scene and for nodes the scene does not show.
    int Parent(int node) const { return parents_[static_cast<std::size_t>(node)]; }
    // Whether `node` is `ancestor` or lies below it.
    bool IsAtOrBelow(int node, int ancestor) const;
    // The scene's nodes at or below `ancestor`, parents first.
    std::vector<int> Subtree(int ancestor) const;
    // The node's rest matrix in the model's space, in the engine's axes.
    const engine::Matrix4& World(int node) const { return world_[static_cast<std::size_t>(node)]; }
    engine::Vector3 Position(int node) const { return engine::Vector3(World(node)[3]); }

    // glTF's axes to the engine's, for points, directions and matrices alike.
    static engine::Vector3 ToEngine(engine::Vector3 gltf) { return {-gltf.x, gltf.y, gltf.z}; }
    static engine::Matrix4 ToEngine(const engine::Matrix4& gltf);

private:
    std::vector<int> parents_;
    std::vector<char> inScene_;
    std::vector<int> order_;
    std::vector<int> depth_;
    std::vector<engine::Matrix4> world_;
};

}  // namespace animation
