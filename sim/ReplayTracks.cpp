/*
 * Records the pose of each node frame by frame and gives it back by frame and node. Nodes are
 * registered first, each with a source (a scene object, a sampler or a fixed pose) at the same
 * index in nodes_ and sources_. Start then closes the list, numbers the sampled nodes and reserves
 * one block of floats for all frames. Sample adds a frame through Keep and KeepPart, where a part
 * of a pose takes a slice of that block only once its bits differ from the first frame's. ShowFrom
 * comes last, as it edits the visibility of frames already taken.
 */
#include "sim/ReplayTracks.h"

#include <cstdint>
#include <cstring>

#include <glm/gtx/matrix_decompose.hpp>

#include "tovra/platform/animation/SkinnedMeshRenderer.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/Transform.h"

namespace sim {

namespace {

// Copied with memcpy because reading a float through an integer pointer breaks the aliasing rules.
// As integers, 0.0 and -0.0 differ, and a NaN equals a NaN of the same bits.
std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Whether two parts of poses are the same to the bit. A float at a time: the parts were just
// written by the sampler, a part or a float at a time, and a wider read across two of those
// writes would wait for both to reach the cache.
bool SameBits(float a, float b) {
    return Bits(a) == Bits(b);
}

// For vectors and quaternions. The stretch is a plain float and goes to the overload above, since
// a non-template wins over an equally good template.
template <class Part>
bool SameBits(const Part& a, const Part& b) {
    // Gathers the differing bits of all components without leaving early, so there is no branch
    // per component; it stays 0 only when all of them match.
    std::uint32_t differences = 0;
    for (typename Part::length_type i = 0; i < Part::length(); ++i) {
        differences |= Bits(a[i]) ^ Bits(b[i]);
    }
    return differences == 0;
}

void NoteChanges(ReplayChanges& changes, const ReplayPose& first, const ReplayPose& pose) {
    changes.position = changes.position || pose.position != first.position;
    changes.rotation = changes.rotation || pose.rotation != first.rotation;
    changes.scale = changes.scale || pose.scale != first.scale;
    changes.stretch = changes.stretch || pose.stretch != first.stretch;
}

}  // namespace

// Ancestors are added by recursion before the object itself, so a parent's index is lower than its
// child's. With an empty list, adding C of A/B/C gives A 0, B 1 and C 2; adding B later just
// returns 1.
int ReplayTracks::AddObject(engine::Scene& scene, engine::Transform& transform) {
    if (auto found = objectNodes_.find(&transform); found != objectNodes_.end()) {
        return found->second;
    }
    // One hierarchy version cannot vouch for objects of two scenes, so once this is set Sample
    // checks each object in every frame. scene_ then holds the scene added last and must not be
    // used without testing this flag.
    severalScenes_ = severalScenes_ || (scene_ != nullptr && scene_ != &scene);
    scene_ = &scene;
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

// Takes no room in the key storage, and is the only kind of node ShowFrom acts on.
int ReplayTracks::AddFixed(ReplayNode node, const ReplayPose& pose) {
    Source source;
    source.fixed = pose;
    return Add(std::move(node), std::move(source));
}

int ReplayTracks::Add(ReplayNode node, Source source) {
    // Start leaves pointers to the samplers inside sources_; growing the vector afterwards could
    // move them and leave those pointers dangling.
    if (started_) {
        return -1;
    }
    // Both lists grow together, because one index serves for a node and its source.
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
        // A missing bone still gets an entry, -1, so that joints stay in step with the mesh's bind
        // poses.
        skinned.joints.push_back(bone ? AddObject(scene, *bone) : -1);
    }
    skinned_.push_back(std::move(skinned));
    skinnedRenderers_.emplace_back(&renderer);
    return static_cast<int>(skinned_.size()) - 1;
}

float ReplayTracks::ShapeWeight(std::size_t frame, int skinnedMesh, int shape) const {
    // Weights lie frame by frame, then mesh by mesh. With meshes of 3 and 2 shapes, firstShape_ is
    // 0 and 3 and a frame holds 5, so shape 1 of mesh 1 in frame 2 is at 2 * 5 + 3 + 1 = 14.
    const std::size_t at = frame * shapesPerFrame_ +
                           firstShape_[static_cast<std::size_t>(skinnedMesh)] +
                           static_cast<std::size_t>(shape);
    return at < shapeWeights_.size() ? shapeWeights_[at] : 0.0f;
}

// A linear search for the exact name; among nodes of the same name the first one added wins.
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
    objects_.clear();
    samplers_.clear();
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        Source& source = sources_[i];
        source.sampled = source.isObject || static_cast<bool>(source.sampler);
        // Set for fixed nodes too, where it means nothing: an object, a fixed node and a sampler
        // get 0, 1 and 1, with two tracks in all. Test sampled before using it.
        source.sampledIndex = sampled;
        sampled += source.sampled ? 1 : 0;
        if (source.isObject) {
            ObjectSampling object;
            object.life = source.transform.Token().get();
            object.transform = source.transform.Get();
            // A node at the top keeps a null parent here, which matches the null Parent() of a
            // root object, so it counts as under its recorded parent.
            if (const int parent = nodes_[i].parent; parent >= 0) {
                const Source& parentSource = sources_[static_cast<std::size_t>(parent)];
                object.parentLife = parentSource.transform.Token().get();
                object.parentTransform = parentSource.transform.Get();
            }
            object.sampledIndex = source.sampledIndex;
            object.node = static_cast<int>(i);
            objects_.push_back(object);
        } else if (source.sampled) {
            samplers_.push_back({&source.sampler, source.sampledIndex});
        }
    }
    sampled_.assign(sampled, SampledTrack{});
    // A pose is 3 + 4 + 3 + 1 = 11 floats, so 10 sampled nodes over 100 frames reserve 11,000.
    // That covers the case where every part of every node moves.
    constexpr std::size_t kFloatsPerPose = sizeof(ReplayPose) / sizeof(float);
    static_assert(kFloatsPerPose * sizeof(float) == sizeof(ReplayPose));
    // Left as it comes (not zeroed), so that no page of it is touched before it is used.
    keys_.reset(new float[sampled * kFloatsPerPose * frames]);
    keysTaken_ = 0;
    firstShape_.clear();
    shapesPerFrame_ = 0;
    for (const ReplaySkinnedMesh& skinned : skinned_) {
        firstShape_.push_back(shapesPerFrame_);
        shapesPerFrame_ += static_cast<std::size_t>(skinned.mesh->BlendShapeCount());
    }
    // Zeroed, unlike the keys: a frame in which the renderer is gone writes no weights and reads
    // as 0.
    shapeWeights_.assign(shapesPerFrame_ * frames, 0.0f);
}

template <class Part>
inline void ReplayTracks::KeepPart(float*& keys, bool& changed, const Part& value,
                                   const Part& first) {
    // Null keys mean that every frame so far had the first frame's bits. If a rotation (4 floats)
    // first differs in frame 7 of 100, it claims 400 floats, fills frames 0 to 6 with the first
    // value and writes its own at offset 28.
    constexpr std::size_t kWidth = sizeof(Part) / sizeof(float);
    if (keys == nullptr) {
        // The same bits are the same value, which differs from the first only where the first
        // frame's is a NaN, and that frame said so.
        if (SameBits(value, first)) {
            return;
        }
        // Moved for the first time: until now every frame was the first.
        keys = keys_.get() + keysTaken_;
        // The slice is sized for the whole run, so it never has to move. A part claims one at most
        // once, which keeps the total within what Start reserved.
        keysTaken_ += kWidth * capacity_;
        for (std::size_t frame = 0; frame < frames_; ++frame) {
            std::memcpy(keys + frame * kWidth, &first, sizeof first);
        }
    }
    // Once a part has keys it is written in every frame, even when it is back at its first value,
    // since PartAt then reads only the keys.
    float* const at = keys + frames_ * kWidth;
    // Dozens of parts fill their keys side by side: the memory a few frames ahead is asked for
    // now, so that the writes do not wait for it.
    constexpr std::size_t kFloatsAhead = 64;
    // 64 floats are 16 frames of a rotation or 64 of a stretch; the 1 asks for the memory for
    // writing.
    __builtin_prefetch(at + kFloatsAhead, 1);
    std::memcpy(at, &value, sizeof value);
    // By value, so a part that only goes from 0.0 to -0.0 gets keys but is not reported as
    // changed.
    changed = changed || value != first;
}

// In every frame for every node.
inline void ReplayTracks::Keep(SampledTrack& track, const engine::Vector3& position,
                               const engine::Quaternion& rotation, const engine::Vector3& scale,
                               float stretch) {
    // The first frame is kept only as the reference the later ones are compared with; it takes no
    // keys.
    if (frames_ == 0) {
        track.first = ReplayPose{position, rotation, scale, stretch};
        // Only a NaN differs from itself.
        NoteChanges(track.changes, track.first, track.first);
        return;
    }
    KeepPart(track.positions, track.changes.position, position, track.first.position);
    KeepPart(track.rotations, track.changes.rotation, rotation, track.first.rotation);
    KeepPart(track.scales, track.changes.scale, scale, track.first.scale);
    KeepPart(track.stretches, track.changes.stretch, stretch, track.first.stretch);
}

void ReplayTracks::Sample() {
    if (frames_ >= capacity_) {
        return;
    }
    // Whether each object is there and under the parent node's object is looked up again only
    // when the hierarchy changed (rarely): the lookups read memory no frame touches otherwise.
    const bool sameHierarchy = sampledOnce_ && !severalScenes_ && scene_ != nullptr &&
                               scene_->HierarchyVersion() == hierarchyVersion_;
    for (ObjectSampling& object : objects_) {
        SampledTrack& track = sampled_[object.sampledIndex];
        if (!sameHierarchy) {
            // The answer is kept for the following frames, until the hierarchy version changes.
            object.local = LocalPoseSource(object) != nullptr;
        }
        // Nearly always the object's own local pose, read where the object keeps it.
        if (object.local) {
            // Read without looking at the life token, so this relies on HierarchyVersion changing
            // whenever an object is destroyed or gets another parent.
            const engine::Transform& transform = *object.transform;
            Keep(track, transform.LocalPosition(), transform.LocalRotation(),
                 transform.LocalScale(), 0.0f);
        } else {
            ReplayPose pose;
            SampleObject(object, pose);
            Keep(track, pose.position, pose.rotation, pose.scale, pose.stretch);
        }
    }
    // Noted before the samplers run, so a hierarchy change made by one of them is still seen as
    // new in the next frame.
    if (scene_ != nullptr && !severalScenes_) {
        hierarchyVersion_ = scene_->HierarchyVersion();
    }
    sampledOnce_ = true;
    for (const SamplerSampling& sampling : samplers_) {
        // A fresh pose for each sampler: parts it does not set keep their defaults.
        ReplayPose pose;
        (*sampling.sampler)(pose);
        Keep(sampled_[sampling.sampledIndex], pose.position, pose.rotation, pose.scale,
             pose.stretch);
    }
    for (std::size_t mesh = 0; mesh < skinned_.size(); ++mesh) {
        const animation::SkinnedMeshRenderer* renderer = skinnedRenderers_[mesh].Get();
        const int shapes = skinned_[mesh].mesh->BlendShapeCount();
        for (int shape = 0; renderer != nullptr && shape < shapes; ++shape) {
            shapeWeights_[frames_ * shapesPerFrame_ + firstShape_[mesh] +
                          static_cast<std::size_t>(shape)] = renderer->GetBlendShapeWeight(shape);
        }
    }
    // Raised last, because Keep, SampleObject and the weights above all use frames_ as the index
    // of the frame being taken.
    ++frames_;
}

// Goes through sources_ rather than the arrays Start builds, so it also works before Start. A
// fixed node gets its plain pose, without what ShowFrom hid.
void ReplayTracks::CurrentPoses(std::vector<ReplayPose>& poses) const {
    // Entries from the caller's previous call keep their values, so a sampler has to write each
    // part it wants set.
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

// The object's transform and its parent node's object's, each null once it is gone.
void ReplayTracks::PresentTransforms(const ObjectSampling& object,
                                     const engine::Transform*& transform,
                                     const engine::Transform*& parentTransform) {
    // The stored transform pointer may outlive its object, so the token decides and the pointer
    // itself is not followed here.
    const bool alive = object.life != nullptr && object.life->object != nullptr;
    transform = alive ? object.transform : nullptr;
    parentTransform = object.parentLife != nullptr && object.parentLife->object != nullptr
                          ? object.parentTransform
                          : nullptr;
}

const engine::Transform* ReplayTracks::LocalPoseSource(const ObjectSampling& object) {
    const engine::Transform* transform = nullptr;
    const engine::Transform* parentTransform = nullptr;
    PresentTransforms(object, transform, parentTransform);
    // Two nulls match as well: an object now at the top whose recorded parent is gone has its
    // local pose taken as it is.
    return transform != nullptr && transform->Parent() == parentTransform ? transform : nullptr;
}

// Sample's version, working from the compact array. The overload below does the same for
// CurrentPoses from sources_; a change to one of the cases belongs in both.
void ReplayTracks::SampleObject(const ObjectSampling& object, ReplayPose& pose) const {
    const engine::Transform* transform = nullptr;
    const engine::Transform* parentTransform = nullptr;
    PresentTransforms(object, transform, parentTransform);
    if (transform != nullptr && transform->Parent() == parentTransform) {
        pose.position = transform->LocalPosition();
        pose.rotation = transform->LocalRotation();
        pose.scale = transform->LocalScale();
        return;
    }
    // The last frame is complete by now, and each frame copies the one before, so the last place
    // carries on to the end. An object gone before the first frame gets the default pose.
    if (transform == nullptr) {
        // Gone: where it was last, drawn at no size.
        pose = frames_ > 0 ? Pose(frames_ - 1, object.node) : ReplayPose{};
        pose.scale = engine::Vector3(0.0f);
        return;
    }
    RelativePose(*transform, parentTransform, pose);
}

void ReplayTracks::SampleObject(int index, const Source& source, ReplayPose& pose) const {
    const engine::Transform* transform = source.transform.Get();
    if (transform == nullptr) {
        // Gone: where it was last, drawn at no size.
        pose = frames_ > 0 && source.sampled ? Pose(frames_ - 1, index) : ReplayPose{};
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
    RelativePose(*transform, parentTransform, pose);
}

void ReplayTracks::RelativePose(const engine::Transform& transform,
                                const engine::Transform* parentTransform, ReplayPose& pose) {
    // Moved to another parent during the run: the pose relative to the node's parent.
    engine::Matrix4 relative = transform.LocalToWorld();
    // With the parent at x = 2 and the object at x = 5, both unturned and unscaled, the relative
    // position is 3. Without a parent the world pose is used.
    if (parentTransform != nullptr) {
        relative = glm::inverse(parentTransform->LocalToWorld()) * relative;
    }
    glm::vec3 skew;
    glm::vec4 perspective;
    // Skew and perspective are dropped, as ReplayPose has no place for them; a sheared result, as
    // from an unevenly scaled parent, is only approximated.
    glm::decompose(relative, pose.scale, pose.rotation, pose.position, skew, perspective);
}

// Meant for after the sampling: visibility is kept only for the frames taken so far, and ScaleAt
// looks it up by frame.
void ReplayTracks::ShowFrom(int node, std::size_t frame, bool shown) {
    if (node < 0 || static_cast<std::size_t>(node) >= nodes_.size()) {
        return;
    }
    Source& source = sources_[static_cast<std::size_t>(node)];
    if (source.sampled) {
        return;
    }
    // The first call starts with every frame shown; later ones keep what is there. Each call
    // overwrites up to the last frame, so calls must come in frame order: of 10 frames, hiding
    // from 4 and then showing from 7 hides 4 to 6.
    source.shown.resize(frames_, true);
    for (std::size_t f = frame; f < frames_; ++f) {
        source.shown[f] = shown;
    }
}

}  // namespace sim
