#include "tovra/platform/animation/SkinnedMeshRenderer.h"

#include <fmt/format.h>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"

namespace animation {

SkinnedMeshRenderer::SkinnedMeshRenderer() : sharedMesh_(std::make_shared<Mesh>()) {}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh_ = mesh != nullptr ? std::move(mesh) : std::make_shared<Mesh>();
    std::size_t count = static_cast<std::size_t>(sharedMesh_->BlendShapeCount());
    if (m_BlendShapeWeights.size() < count) {
        m_BlendShapeWeights.resize(count, 0.0f);
    }
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= sharedMesh_->BlendShapeCount()) {
        WarnIndex(index);
        return 0.0f;
    }
    std::size_t slot = static_cast<std::size_t>(index);
    return slot < m_BlendShapeWeights.size() ? m_BlendShapeWeights[slot] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= sharedMesh_->BlendShapeCount()) {
        WarnIndex(index);
        return;
    }
    std::size_t slot = static_cast<std::size_t>(index);
    if (slot >= m_BlendShapeWeights.size()) {
        m_BlendShapeWeights.resize(static_cast<std::size_t>(sharedMesh_->BlendShapeCount()), 0.0f);
    }
    m_BlendShapeWeights[slot] = weight;
}

void SkinnedMeshRenderer::WarnIndex(int index) const {
    if (warnedIndex_) {
        return;
    }
    warnedIndex_ = true;
    engine::Log::Warning(fmt::format(
        "SkinnedMeshRenderer on '{0}': blend shape index {1} is out of range (its mesh has {2})",
        GetScene().PathOf(GetGameObject()), index, sharedMesh_->BlendShapeCount()));
}

void SkinnedMeshRenderer::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("sharedMesh", *sharedMesh_, "The mesh and its named blend shapes.");
    settings("m_BlendShapeWeights", m_BlendShapeWeights,
             "This renderer's weight of each blend shape, by index.");
}

}  // namespace animation
