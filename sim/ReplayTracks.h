#pragma once
// A run as replay.glb holds it: the nodes (scene objects by path, each below its parent among
// them; collider shapes and markers named "path#Kind"), what each draws, its role for viewers,
// and every frame's pose of each relative to its parent node. Whoever binds the player adds the
// nodes once the scene is loaded (Bindings::describeReplay); the runner samples them after every
// frame and ReplayGltfWriter writes them out. Sampling does not allocate: Start makes the storage
// for every frame. Skinned meshes of the player's model join with their bones as joint nodes and
// their blend-shape weights sampled every frame.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/engine/Object.h"

namespace animation {
class Mesh;
class SkinnedMeshRenderer;
}  // namespace animation
namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace sim {

struct ReplayPose {
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 scale{1.0f};
    // How much longer (m) a capsule is than its shape's height; 0 for other shapes.
    float stretch = 0;
};

// What a node draws in its own frame: nothing (a joint or a group), or one shape.
struct ReplayShape {
    enum class Kind { None, Box, Sphere, Capsule, Bone, Line, Disc };
    Kind kind = Kind::None;
    // Box: full size (m). Sphere and disc: radius in x. Capsule: radius in x, total height in y.
    // Bone: the stick's half width in x (m), or 0 for one that follows its length.
    engine::Vector3 size{1.0f};
    // Where the shape's centre sits in the node's frame.
    engine::Vector3 offset{0.0f};
    // Bone: where the bone's stick ends, in the node's frame. Line: its end (it starts at 0).
    engine::Vector3 tip{0.0f, 0.0f, 1.0f};
    // sRGB, 0xRRGGBB; opacity below 1 blends.
    std::uint32_t colour = 0x808080;
    float opacity = 1;
};

// Which parts of a node's pose differ, in some frame, from the first frame's.
struct ReplayChanges {
    bool position = false, rotation = false, scale = false, stretch = false;
};

struct ReplayNode {
    // The object's path, or "path#Kind" for a part that is not an object of its own.
    std::string name;
    // Index of the parent node; -1 for a node at the top.
    int parent = -1;
    // For viewers, in the node's glTF extras: "root", "head", "left-hand", "right-hand",
    // "body", "bone", "ray", "ray-hit", "teleport-spot", "interactable", "focus", "collider",
    // or empty for an object that only carries others.
    std::string role;
    // The humanoid bone's name for a bone, the hand ("left", "right") for a ray, the layer for
    // a collider.
    std::string detail;
    ReplayShape shape;
};

// A skinned mesh drawn by the bones it is bound to: its geometry (the bind pose, in the model
// root's space) and, for each of its bones, that bone's node.
struct ReplaySkinnedMesh {
    // The renderer's object path.
    std::string name;
    std::shared_ptr<const animation::Mesh> mesh;
    std::vector<int> joints;
};

class ReplayTracks {
public:
    // Fills `pose` with this frame's pose of a node relative to its parent node.
    using Sampler = std::function<void(ReplayPose& pose)>;

    // The node of a scene object, added with those of its ancestors the first time; its
    // index. The pose is read from the object each frame (hidden once it is destroyed); the
    // scene must live as long as frames are sampled.
    int AddObject(engine::Scene& scene, engine::Transform& transform);
    // A node whose pose the sampler gives each frame.
    int AddSampled(ReplayNode node, Sampler sampler);
    // A node that keeps one pose (ShowFrom can still hide and show it).
    int AddFixed(ReplayNode node, const ReplayPose& pose);

    // A renderer's skinned mesh, with a node for each of its bones (added as AddObject adds
    // them); its index among the skinned meshes, or -1 for a mesh without bones.
    int AddSkinnedMesh(engine::Scene& scene, const animation::SkinnedMeshRenderer& renderer);
    const std::vector<ReplaySkinnedMesh>& SkinnedMeshes() const { return skinned_; }
    // A skinned mesh's blend-shape weight in a frame.
    float ShapeWeight(std::size_t frame, int skinnedMesh, int shape) const;

    ReplayNode& Node(int index) { return nodes_[static_cast<std::size_t>(index)]; }
    const std::vector<ReplayNode>& Nodes() const { return nodes_; }
    // The node with that name; -1 when there is none.
    int Find(std::string_view name) const;

    // Makes room for `frames` samples; nodes can no longer be added.
    void Start(std::size_t frames);
    // Takes this frame's poses; does nothing once every frame of Start is taken.
    void Sample();
    // Every node's pose now, as Sample would take it, without keeping it: the live page draws
    // the world frame by frame from these.
    void CurrentPoses(std::vector<ReplayPose>& poses) const;
    // Hides (scale 0) or shows a fixed node in every sampled frame from `frame` (0 = the
    // first) on.
    void ShowFrom(int node, std::size_t frame, bool shown);

    std::size_t FrameCount() const { return frames_; }
    // Whether the node's pose is taken every frame (else it is fixed).
    bool IsSampled(int node) const { return sources_[static_cast<std::size_t>(node)].sampled; }
    // Which parts of a sampled node's pose change over the frames taken; none for a fixed node.
    ReplayChanges Changes(int node) const {
        const Source& source = sources_[static_cast<std::size_t>(node)];
        return source.sampled ? sampled_[source.sampledIndex].changes : ReplayChanges{};
    }
    // Whether a fixed node is hidden in some frame (ShowFrom).
    bool HasVisibilityChanges(int node) const {
        return !sources_[static_cast<std::size_t>(node)].shown.empty();
    }
    ReplayPose Pose(std::size_t frame, int node) const {
        ReplayPose pose;
        pose.position = PositionAt(frame, node);
        pose.rotation = RotationAt(frame, node);
        pose.scale = ScaleAt(frame, node);
        pose.stretch = StretchAt(frame, node);
        return pose;
    }
    // The parts of a node's pose in a frame, one by one.
    engine::Vector3 PositionAt(std::size_t frame, int node) const {
        return PartAt(frame, node, &ReplayPose::position, &SampledTrack::positions);
    }
    engine::Quaternion RotationAt(std::size_t frame, int node) const {
        return PartAt(frame, node, &ReplayPose::rotation, &SampledTrack::rotations);
    }
    engine::Vector3 ScaleAt(std::size_t frame, int node) const {
        const Source& source = sources_[static_cast<std::size_t>(node)];
        if (!source.sampled && !source.shown.empty() && !source.shown[frame]) {
            return engine::Vector3(0.0f);
        }
        return PartAt(frame, node, &ReplayPose::scale, &SampledTrack::scales);
    }
    float StretchAt(std::size_t frame, int node) const {
        return PartAt(frame, node, &ReplayPose::stretch, &SampledTrack::stretches);
    }

private:
    struct SampledTrack;

    // A part of the node's pose in a frame: fixed, or the sampled frame's (the first frame's
    // while the part has not moved).
    template <class Part>
    Part PartAt(std::size_t frame, int node, Part ReplayPose::*part,
                float* SampledTrack::*keys) const {
        const Source& source = sources_[static_cast<std::size_t>(node)];
        if (!source.sampled) {
            return source.fixed.*part;
        }
        const SampledTrack& track = sampled_[source.sampledIndex];
        const float* stored = track.*keys;
        if (stored == nullptr) {
            return track.first.*part;
        }
        Part value;
        std::memcpy(&value, stored + frame * (sizeof(Part) / sizeof(float)), sizeof value);
        return value;
    }

    struct Source {
        // Read from a scene object...
        engine::Ref<engine::Transform> transform;
        bool isObject = false;
        // ...or given by a sampler, or fixed.
        Sampler sampler;
        ReplayPose fixed;
        bool sampled = false;
        // Its place among the sampled nodes.
        std::size_t sampledIndex = 0;
        // A fixed node's visibility per frame, once ShowFrom has been used on it.
        std::vector<bool> shown;
    };

    // What sampling a scene object's node reads each frame, kept apart from the rest so that a
    // frame walks one small array. The Refs in sources_ keep the life tokens.
    struct ObjectSampling {
        const engine::LifeToken* life = nullptr;
        const engine::Transform* transform = nullptr;
        // The parent node's object, when it is one: while the object's parent is that, its local
        // pose is the node's.
        const engine::LifeToken* parentLife = nullptr;
        const engine::Transform* parentTransform = nullptr;
        std::size_t sampledIndex = 0;
        int node = -1;
        // Whether the node's pose was the object's local pose at the last frame.
        bool local = false;
    };
    struct SamplerSampling {
        const Sampler* sampler = nullptr;
        std::size_t sampledIndex = 0;
    };

    // A sampled node's poses: the first frame's, and each part's (position, rotation, scale,
    // stretch) in every frame once it differed from the first frame's in its bits (until then,
    // none: the part stands still). Most nodes never move relative to their parents, and most
    // that do only turn or only shift, so most of a run is not stored.
    struct SampledTrack {
        ReplayPose first;
        ReplayChanges changes;
        // Each part's values frame after frame in keys_, or null while it has not moved.
        float* positions = nullptr;
        float* rotations = nullptr;
        float* scales = nullptr;
        float* stretches = nullptr;
    };

    int Add(ReplayNode node, Source source);
    void SampleObject(const ObjectSampling& object, ReplayPose& pose) const;
    void SampleObject(int index, const Source& source, ReplayPose& pose) const;
    static void RelativePose(const engine::Transform& transform,
                             const engine::Transform* parentTransform, ReplayPose& pose);
    static void PresentTransforms(const ObjectSampling& object, const engine::Transform*& transform,
                                  const engine::Transform*& parentTransform);
    // The object's transform when the node's pose is its local pose (alive, under the parent
    // node's object); null otherwise.
    static const engine::Transform* LocalPoseSource(const ObjectSampling& object);
    void Keep(SampledTrack& track, const engine::Vector3& position,
              const engine::Quaternion& rotation, const engine::Vector3& scale, float stretch);
    template <class Part>
    void KeepPart(float*& keys, bool& changed, const Part& value, const Part& first);

    std::vector<ReplayNode> nodes_;
    std::vector<Source> sources_;
    std::unordered_map<const engine::Transform*, int> objectNodes_;
    std::vector<SampledTrack> sampled_;
    // Room for every frame of every part of every sampled node, made at Start and not touched
    // until a part moves and takes its share: only what moves is ever written, side by side.
    std::unique_ptr<float[]> keys_;
    std::size_t keysTaken_ = 0;
    std::vector<ObjectSampling> objects_;
    // The scene of the objects (null when they are of several) and its hierarchy's version at
    // the last frame: while that stays, every object is there, under the parent it had.
    const engine::Scene* scene_ = nullptr;
    bool severalScenes_ = false;
    std::uint64_t hierarchyVersion_ = 0;
    bool sampledOnce_ = false;
    std::vector<SamplerSampling> samplers_;
    std::vector<ReplaySkinnedMesh> skinned_;
    std::vector<engine::Ref<const animation::SkinnedMeshRenderer>> skinnedRenderers_;
    // Every frame's weights of every skinned mesh's shapes, a frame's together.
    std::vector<float> shapeWeights_;
    std::vector<std::size_t> firstShape_;
    std::size_t shapesPerFrame_ = 0;
    std::size_t capacity_ = 0;
    std::size_t frames_ = 0;
    bool started_ = false;
};

}  // namespace sim
