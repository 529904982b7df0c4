#include "sim/ReplayTracks.h"

#include <glm/gtx/matrix_decompose.hpp>

#include "tovra/platform/animation/SkinnedMeshRenderer.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/Transform.h"

namespace sim {

int ReplayTracks::AddObject(engine::Scene& scene, engine::Transform& transform) {
    if (auto found = objectNodes_.find(&transform); found != objectNodes_.end()) {
        return found->second;
    }
    ReplayNode node;
    node.parent = transform.Parent() != nullptr ? AddObject(scene, *transform.Parent()) : -1;
    node.name = scene.PathOf(transform.GetGameObject());
    Source source;
    source.transform.Reset(&transform);
    source.isObject = true;
    const int index = Add(std::move(node), std::move(source));
    objectNodes_.emplace(&transform, index);
    return index;
}

int ReplayTracks::AddSampled(ReplayNode node, Sampler sampler) {
    Source source;
    source.sampler = std::move(sampler);
    return Add(std::move(node), std::move(source));
}

int ReplayTracks::AddFixed(ReplayNode node, const ReplayPose& pose) {
    Source source;
    source.fixed = pose;
    return Add(std::move(node), std::move(source));
}

int ReplayTracks::Add(ReplayNode node, Source source) {
    if (started_) {
        return -1;
    }
    nodes_.push_back(std::move(node));
    sources_.push_back(std::move(source));
    return static_cast<int>(nodes_.size()) - 1;
}

int ReplayTracks::AddSkinnedMesh(engine::Scene& scene,
                                 const animation::SkinnedMeshRenderer& renderer) {
    const std::shared_ptr<animation::Mesh>& mesh = renderer.SharedMeshHandle();
    if (started_ || !mesh->IsSkinned() || mesh->bindPoses.size() != renderer.bones.size()) {
        return -1;
    }
    ReplaySkinnedMesh skinned;
    skinned.name = scene.PathOf(renderer.GetGameObject());
    skinned.mesh = mesh;
    for (const engine::Ref<engine::Transform>& bone : renderer.bones) {
        skinned.joints.push_back(bone ? AddObject(scene, *bone) : -1);
    }
    skinned_.push_back(std::move(skinned));
    skinnedRenderers_.emplace_back(&renderer);
    return static_cast<int>(skinned_.size()) - 1;
}

float ReplayTracks::ShapeWeight(std::size_t frame, int skinnedMesh, int shape) const {
    const std::size_t at = frame * shapesPerFrame_ +
                           firstShape_[static_cast<std::size_t>(skinnedMesh)] +
                           static_cast<std::size_t>(shape);
    return at < shapeWeights_.size() ? shapeWeights_[at] : 0.0f;
}

int ReplayTracks::Find(std::string_view name) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ReplayTracks::Start(std::size_t frames) {
    started_ = true;
    capacity_ = frames;
    frames_ = 0;
    std::size_t sampled = 0;
    for (Source& source : sources_) {
        source.sampled = source.isObject || static_cast<bool>(source.sampler);
        source.firstPose = sampled * frames;
        sampled += source.sampled ? 1 : 0;
    }
    poses_.assign(sampled * frames, ReplayPose{});
    firstShape_.clear();
    shapesPerFrame_ = 0;
    for (const ReplaySkinnedMesh& skinned : skinned_) {
        firstShape_.push_back(shapesPerFrame_);
        shapesPerFrame_ += static_cast<std::size_t>(skinned.mesh->BlendShapeCount());
    }
    shapeWeights_.assign(shapesPerFrame_ * frames, 0.0f);
}

void ReplayTracks::Sample() {
    if (frames_ >= capacity_) {
        return;
    }
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Source& source = sources_[i];
        if (source.isObject) {
            SampleObject(static_cast<int>(i), source, poses_[source.firstPose + frames_]);
        } else if (source.sampled) {
            source.sampler(poses_[source.firstPose + frames_]);
        }
    }
    for (std::size_t mesh = 0; mesh < skinned_.size(); ++mesh) {
        const animation::SkinnedMeshRenderer* renderer = skinnedRenderers_[mesh].Get();
        const int shapes = skinned_[mesh].mesh->BlendShapeCount();
        for (int shape = 0; renderer != nullptr && shape < shapes; ++shape) {
            shapeWeights_[frames_ * shapesPerFrame_ + firstShape_[mesh] +
                          static_cast<std::size_t>(shape)] = renderer->GetBlendShapeWeight(shape);
        }
    }
    ++frames_;
}

void ReplayTracks::CurrentPoses(std::vector<ReplayPose>& poses) const {
    poses.resize(nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Source& source = sources_[i];
        if (source.isObject) {
            SampleObject(static_cast<int>(i), source, poses[i]);
        } else if (source.sampler) {
            source.sampler(poses[i]);
        } else {
            poses[i] = source.fixed;
        }
    }
}

void ReplayTracks::SampleObject(int index, const Source& source, ReplayPose& pose) const {
    const engine::Transform* transform = source.transform.Get();
    if (transform == nullptr) {
        // Gone: where it was last, drawn at no size.
        pose = frames_ > 0 ? poses_[source.firstPose + frames_ - 1] : ReplayPose{};
        pose.scale = engine::Vector3(0.0f);
        return;
    }
    const int parent = nodes_[static_cast<std::size_t>(index)].parent;
    const engine::Transform* parentTransform =
        parent >= 0 ? sources_[static_cast<std::size_t>(parent)].transform.Get() : nullptr;
    if (transform->Parent() == parentTransform) {
        pose.position = transform->LocalPosition();
        pose.rotation = transform->LocalRotation();
        pose.scale = transform->LocalScale();
        return;
    }
    // Moved to another parent during the run: the pose relative to the node's parent.
    engine::Matrix4 relative = transform->LocalToWorld();
    if (parentTransform != nullptr) {
        relative = glm::inverse(parentTransform->LocalToWorld()) * relative;
    }
    glm::vec3 skew;
    glm::vec4 perspective;
    glm::decompose(relative, pose.scale, pose.rotation, pose.position, skew, perspective);
}

void ReplayTracks::ShowFrom(int node, std::size_t frame, bool shown) {
    if (node < 0 || static_cast<std::size_t>(node) >= nodes_.size()) {
        return;
    }
    Source& source = sources_[static_cast<std::size_t>(node)];
    if (source.sampled) {
        return;
    }
    source.shown.resize(frames_, true);
    for (std::size_t f = frame; f < frames_; ++f) {
        source.shown[f] = shown;
    }
}

}  // namespace sim
