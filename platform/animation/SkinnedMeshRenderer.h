#pragma once
// A skinned mesh on a scene object: the shared mesh (with its named blend shapes) and this
// renderer's own blend-shape weights, read and written by index (scene behaviours copy them
// between renderers each frame).

#include <memory>
#include <vector>

#include "tovra/platform/animation/Mesh.h"
#include "tovra/platform/engine/Component.h"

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

    void DescribeSettings(engine::SettingsVisitor& settings) override;

private:
    void WarnIndex(int index) const;

    std::shared_ptr<Mesh> sharedMesh_;
    std::vector<float> m_BlendShapeWeights;
    mutable bool warnedIndex_ = false;
};

}  // namespace animation
