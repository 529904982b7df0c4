#pragma once
// A skinned mesh on a scene object: the shared mesh (with its named blend shapes), this
// renderer's own blend-shape weights, read and written by index (scene behaviours copy them
// between renderers each frame), and the bones that move the mesh's geometry.

#include <memory>
#include <vector>

#include "tovra/platform/animation/Mesh.h"
#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/Object.h"
#include "tovra/platform/engine/Transform.h"

namespace animation {

class SkinnedMeshRenderer : public engine::Component {
public:
    SkinnedMeshRenderer();

    // Never null: a renderer without a mesh of its own holds an empty one.
    Mesh* SharedMesh() const { return sharedMesh_.get(); }
    const std::shared_ptr<Mesh>& SharedMeshHandle() const { return sharedMesh_; }
    // Shares mesh (nullptr gives an empty mesh); the weights keep their values by index.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    // The weight of shape `index`; 0 for an index outside the shared mesh's shapes.
    float GetBlendShapeWeight(int index) const;
    // Sets the weight of shape `index`; an index outside the shared mesh's shapes is ignored
    // (one warning per renderer, since a scene author must match the meshes).
    void SetBlendShapeWeight(int index, float weight);

    // The mesh's vertices where they stand now, in world space: the blend shapes at this
    // renderer's weights, then skinned by the bones. A bone that is gone leaves its share of a
    // vertex in the bind pose. Meshes without bones take this object's transform. `out` is
    // resized to the vertex count and reuses its storage.
    void BakeMesh(std::vector<engine::Vector3>& out) const;

    void DescribeSettings(engine::SettingsVisitor& settings) override;

    // The transforms the mesh's bind poses belong to, in order. Not kept in scene files: the
    // geometry they move comes from the model file.
    std::vector<engine::Ref<engine::Transform>> bones;

private:
    void WarnIndex(int index) const;

    std::shared_ptr<Mesh> sharedMesh_;
    std::vector<float> m_BlendShapeWeights;
    mutable bool warnedIndex_ = false;
};

}  // namespace animation
