/*
 * Keeps one blend-shape weight per index for a mesh that other renderers may share, and computes
 * the deformed vertices on request. The weight list is sized separately from the mesh's shapes, so
 * the accessors check an index against the mesh first and against the list second. BakeMesh()
 * works in place in its output: it adds the weighted shape deltas to the rest vertices, then moves
 * each result by its bones or, without usable skinning, by the object's transform.
 */
#include "tovra/platform/animation/SkinnedMeshRenderer.h"

#include <algorithm>

#include <fmt/format.h>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"

namespace animation {

SkinnedMeshRenderer::SkinnedMeshRenderer() : sharedMesh_(std::make_shared<Mesh>()) {}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh_ = mesh != nullptr ? std::move(mesh) : std::make_shared<Mesh>();
    // The list grows but does not shrink: going from a mesh with 10 shapes to one with 4 and back
    // keeps the weights of slots 4 to 9.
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
    // The mesh can gain shapes after it was set, so a valid index may have no slot yet; it reads
    // as 0 until SetBlendShapeWeight() makes room.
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

// Reads and writes share the one flag, which is mutable so that the const getter can set it.
void SkinnedMeshRenderer::WarnIndex(int index) const {
    if (warnedIndex_) {
        return;
    }
    warnedIndex_ = true;
    engine::Log::Warning(fmt::format(
        "SkinnedMeshRenderer on '{0}': blend shape index {1} is out of range (its mesh has {2})",
        GetScene().PathOf(GetGameObject()), index, sharedMesh_->BlendShapeCount()));
}

void SkinnedMeshRenderer::BakeMesh(std::vector<engine::Vector3>& out) const {
    const Mesh& mesh = *sharedMesh_;
    const std::size_t count = mesh.vertices.size();
    out.assign(mesh.vertices.begin(), mesh.vertices.end());
    const std::size_t shapes = std::min(mesh.blendShapeVertices.size(), m_BlendShapeWeights.size());
    for (std::size_t shape = 0; shape < shapes; ++shape) {
        const float weight = m_BlendShapeWeights[shape];
        const std::vector<engine::Vector3>& deltas = mesh.blendShapeVertices[shape];
        // A shape whose delta count differs from the vertex count is skipped, as the loop below
        // indexes both lists alike.
        if (weight == 0.0f || deltas.size() != count) {
            continue;
        }
        for (std::size_t i = 0; i < count; ++i) {
            // Weights scale the deltas directly and are not clamped: 0.5 moves a vertex by half
            // its delta, 2 by twice.
            out[i] += deltas[i] * weight;
        }
    }
    if (!mesh.IsSkinned() || mesh.boneWeights.size() != count) {
        const engine::Matrix4& toWorld = GetTransform().LocalToWorld();
        for (engine::Vector3& vertex : out) {
            vertex = engine::Vector3(toWorld * engine::Vector4(vertex, 1.0f));
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const BoneWeight& skin = mesh.boneWeights[i];
        const engine::Vector4 bindPosition(out[i], 1.0f);
        engine::Vector3 skinned(0.0f);
        float missing = 0.0f;
        for (std::size_t slot = 0; slot < 4; ++slot) {
            const float weight = skin.weight[slot];
            if (weight == 0.0f) {
                continue;
            }
            const auto bone = static_cast<std::size_t>(skin.boneIndex[slot]);
            // A bone needs both a transform and a bind pose; an index outside either list counts
            // as a missing bone.
            const engine::Transform* transform =
                bone < bones.size() && bone < mesh.bindPoses.size() ? bones[bone].Get() : nullptr;
            if (transform == nullptr) {
                missing += weight;
                continue;
            }
            skinned += weight * engine::Vector3(transform->LocalToWorld() *
                                                (mesh.bindPoses[bone] * bindPosition));
        }
        // With 0.75 on a live bone and 0.25 on a missing one, the vertex gets three quarters of
        // its skinned position and a quarter of its blended bind position. Without the second term
        // it would be pulled toward the origin.
        out[i] = skinned + missing * out[i];
    }
}

void SkinnedMeshRenderer::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("sharedMesh", *sharedMesh_, "The mesh and its named blend shapes.");
    settings("m_BlendShapeWeights", m_BlendShapeWeights,
             "This renderer's weight of each blend shape, by index.");
}

}  // namespace animation
