#pragma once
// A mesh as the animation layer sees it: a name and its named blend shapes, in order, and, for
// meshes that come from model files, the geometry that skinning moves. Skinned mesh renderers
// share one; each renderer keeps its own weights and its own bones.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/engine/Reflectable.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace animation {

// The bones that move one vertex: indices into the renderer's bones and their weights (0..1,
// summing to 1; unused slots have weight 0).
struct BoneWeight {
    std::array<int, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{0.0f, 0.0f, 0.0f, 0.0f};
};

// A run of triangles drawn in one colour: `indexCount` entries of `triangles` from `indexStart`.
struct SubMesh {
    int indexStart = 0;
    int indexCount = 0;
    engine::Color baseColor{1, 1, 1, 1};
};

class Mesh : public engine::Reflectable {
public:
    int BlendShapeCount() const { return static_cast<int>(blendShapes.size()); }
    // The shape's name, or an empty view for an index out of range.
    std::string_view GetBlendShapeName(int index) const;
    // The index of the named shape, or -1.
    int GetBlendShapeIndex(std::string_view shapeName) const;
    // Appends a shape and returns its index.
    int AddBlendShape(std::string shapeName);

    int VertexCount() const { return static_cast<int>(vertices.size()); }
    // Whether the mesh has geometry that bones move.
    bool IsSkinned() const { return !boneWeights.empty() && !bindPoses.empty(); }

    // Scene files keep the name and the shape names; the geometry comes from the model file.
    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("name", name, "Name of the mesh.");
        settings("blendShapes", blendShapes, "Names of its blend shapes, by index.");
    }

    std::string name;
    std::vector<std::string> blendShapes;

    // The bind pose, in the space the bind poses start from (an imported model's root), in the
    // engine's axes (x right, y up, z forward) and metres.
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;  // empty, or one per vertex
    // Three vertex indices a triangle, counter-clockwise seen from its front.
    std::vector<std::uint32_t> triangles;
    std::vector<SubMesh> subMeshes;
    std::vector<BoneWeight> boneWeights;  // empty, or one per vertex
    // For each of the renderer's bones, the inverse of that bone's bind-pose matrix.
    std::vector<engine::Matrix4> bindPoses;
    // Parallel to blendShapes: each shape's vertex and normal offsets at weight 1 (empty when
    // the shape carries no geometry).
    std::vector<std::vector<engine::Vector3>> blendShapeVertices;
    std::vector<std::vector<engine::Vector3>> blendShapeNormals;
};

}  // namespace animation
