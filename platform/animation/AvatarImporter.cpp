/*
 * Imports a humanoid model in two stages. Prepare reads the node tree, bone map and meshes,
 * normalises the rest pose and poses the meshes in it, filling one Prepared without touching the
 * scene; it can fail at any step. Build then creates the root with its animator, the node objects,
 * the bone mapping and the renderers from that data, and reports no failure of its own. The file's
 * node numbers link the two stages: rest positions, joints, bones and created objects are looked
 * up by them.
 */
#include "tovra/platform/animation/AvatarImporter.h"

#include <cmath>
#include <map>
#include <memory>

#include <fmt/format.h>
#include <tiny_gltf.h>
#include <glm/gtc/matrix_transform.hpp>

#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/animation/AvatarRestPose.h"
#include "tovra/platform/animation/GltfFileReader.h"
#include "tovra/platform/animation/GltfMeshReader.h"
#include "tovra/platform/animation/GltfNodeTree.h"
#include "tovra/platform/animation/HumanoidBoneMap.h"
#include "tovra/platform/animation/SkinnedMeshRenderer.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"

namespace animation {

namespace {

// The farthest a vertex, or a blend shape's move of one, may lie from the model's origin (m):
// a humanoid spans a few metres, and numbers this large would overflow once scaled and skinned.
constexpr float kFarthest = 1e4f;

// Everything learned from the file before a single object is made.
struct Prepared {
    GltfNodeTree tree;
    HumanoidBoneMap bones;
    std::vector<GltfSkinnedMesh> meshes;
    AvatarRestPose pose;
    // Each mesh in the normalised rest pose, which becomes its bind pose.
    std::vector<GltfPosedMesh> posed;
    std::vector<std::string> notes;
};

// The limit is inclusive and tested per axis, not as a distance; an empty list passes, so a mesh
// without normals is not refused for it.
bool InRange(const std::vector<engine::Vector3>& points) {
    for (const engine::Vector3& point : points) {
        // Written so that NaN fails too.
        if (!(std::abs(point.x) <= kFarthest && std::abs(point.y) <= kFarthest &&
              std::abs(point.z) <= kFarthest)) {
            return false;
        }
    }
    return true;
}

bool PoseMeshes(Prepared& prepared, const std::string& file, scenefile::LoadError& error) {
    prepared.posed.resize(prepared.meshes.size());
    for (std::size_t i = 0; i < prepared.meshes.size(); ++i) {
        GltfPosedMesh& posed = prepared.posed[i];
        bool inRange = GltfMeshReader::Pose(prepared.meshes[i], prepared.pose.World(), posed) &&
                       InRange(posed.positions) && InRange(posed.normals);
        for (std::size_t shape = 0; inRange && shape < posed.shapePositions.size(); ++shape) {
            // There may be fewer normal lists than position lists; a shape without one is checked
            // by its positions alone.
            inRange = InRange(posed.shapePositions[shape]) &&
                      (shape >= posed.shapeNormals.size() || InRange(posed.shapeNormals[shape]));
        }
        if (!inRange) {
            error = {file, fmt::format("/nodes/{}", prepared.meshes[i].node),
                     fmt::format("its mesh reaches farther than {} m from the model, or to "
                                 "numbers that are not finite",
                                 kFarthest)};
            return false;
        }
    }
    return true;
}

bool Prepare(const tinygltf::Model& model, const std::string& file,
             const AvatarImportOptions& options, Prepared& prepared, scenefile::LoadError& error) {
    // The order matters: later steps take what earlier ones filled in (the pose needs tree, bones
    // and meshes), and && stops at the first that returns false, so no later step runs on
    // incomplete data.
    return prepared.tree.Build(model, file, error) &&
           prepared.bones.Build(model, prepared.tree, file, options.boneMapFile, error) &&
           GltfMeshReader::Read(model, prepared.tree, file, prepared.meshes, prepared.notes,
                                error) &&
           prepared.pose.Normalise(prepared.tree, prepared.bones, prepared.meshes, file, error) &&
           PoseMeshes(prepared, file, error);
}

// A node's name as an object's: paths split names at '/', and siblings need names of their own
// for paths to reach them.
std::string ObjectName(const std::string& nodeName, int node,
                       std::map<std::string, int>& siblingNames) {
    std::string name = nodeName.empty() ? fmt::format("Node {}", node) : nodeName;
    std::replace(name.begin(), name.end(), '/', '_');
    // Counted after the slash is replaced, so "a/b" and "a_b" share a count. Of two siblings named
    // Arm, the second becomes "Arm (2)"; that name is counted as well, so a later node really
    // called "Arm (2)" becomes "Arm (2) (2)".
    const int uses = ++siblingNames[name];
    if (uses > 1) {
        name += fmt::format(" ({})", uses);
        ++siblingNames[name];
    }
    return name;
}

void AddRenderer(const GltfSkinnedMesh& source, GltfPosedMesh& posed, const Prepared& prepared,
                 const std::vector<engine::Transform*>& objects, AvatarImport& result) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = source.name;
    mesh->blendShapes = source.shapeNames;
    // The posed arrays are moved out, not copied, so a GltfPosedMesh can serve one renderer only.
    mesh->vertices = std::move(posed.positions);
    mesh->normals = std::move(posed.normals);
    mesh->triangles = source.triangles;
    mesh->subMeshes = source.subMeshes;
    mesh->boneWeights = source.weights;
    mesh->blendShapeVertices = std::move(posed.shapePositions);
    mesh->blendShapeNormals = std::move(posed.shapeNormals);
    engine::GameObject& owner = objects[static_cast<std::size_t>(source.node)]->GetGameObject();
    auto& renderer = owner.AddComponent<SkinnedMeshRenderer>();
    // Bind poses and bones are appended together so that both follow the order of source.joints.
    // For a joint at height 1.4 the bind pose moves by -1.4, which puts a vertex at 1.5 at 0.1
    // above its bone.
    for (int joint : source.joints) {
        // Every bone rests unrotated at its place: its bind pose is the move back from there.
        mesh->bindPoses.push_back(
            glm::translate(engine::Matrix4(1.0f), -prepared.pose.Position(joint)));
        renderer.bones.emplace_back(objects[static_cast<std::size_t>(joint)]);
    }
    renderer.SetSharedMesh(std::move(mesh));
    for (std::size_t shape = 0; shape < source.shapeWeights.size(); ++shape) {
        renderer.SetBlendShapeWeight(static_cast<int>(shape), source.shapeWeights[shape]);
    }
    result.renderers.push_back(&renderer);
}

AvatarImport Build(engine::Scene& scene, const tinygltf::Model& model, Prepared& prepared,
                   const AvatarImportOptions& options) {
    AvatarImport result;
    auto batch = scene.BatchCreation();
    engine::GameObject& root = scene.CreateObject(options.name, options.parent);
    Animator& animator = root.AddComponent<Animator>();

    // Indexed by node number; a node that Order does not list stays null here, yet a mesh's own
    // node must have an object, since AddRenderer dereferences it.
    std::vector<engine::Transform*> objects(prepared.tree.NodeCount(), nullptr);
    std::map<const engine::Transform*, std::map<std::string, int>> siblingNames;
    // Parents must come before their children in this order, because the parent's object is
    // dereferenced to place the child under it.
    for (int node : prepared.tree.Order()) {
        const int parent = prepared.tree.Parent(node);
        engine::Transform& parentTransform =
            parent >= 0 ? *objects[static_cast<std::size_t>(parent)] : root.GetTransform();
        engine::GameObject& object =
            scene.CreateObject(ObjectName(model.nodes[static_cast<std::size_t>(node)].name, node,
                                          siblingNames[&parentTransform]),
                               &parentTransform);
        const engine::Vector3 from =
            parent >= 0 ? prepared.pose.Position(parent) : engine::Vector3(0.0f);
        // Rest positions are in model space and the objects are given no rotation or scale here,
        // so a plain difference is the local position: a parent at height 1.0 and a child at 1.4
        // give 0.4.
        object.GetTransform().SetLocalPosition(prepared.pose.Position(node) - from);
        objects[static_cast<std::size_t>(node)] = &object.GetTransform();
    }
    for (int bone = 0; bone < kHumanBoneCount; ++bone) {
        if (int node = prepared.bones.Node(static_cast<HumanBodyBones>(bone)); node >= 0) {
            animator.avatar.SetBone(static_cast<HumanBodyBones>(bone),
                                    objects[static_cast<std::size_t>(node)]);
        }
    }
    // Renderers come after the whole node loop because a joint may be a node created later than
    // the mesh's own.
    for (std::size_t i = 0; i < prepared.meshes.size(); ++i) {
        AddRenderer(prepared.meshes[i], prepared.posed[i], prepared, objects, result);
    }
    result.model = &animator;
    result.notes = prepared.pose.Notes();
    result.notes.insert(result.notes.end(), prepared.notes.begin(), prepared.notes.end());
    result.boneMapSource = prepared.bones.Source();
    result.eyeHeight = prepared.pose.EyeHeight();
    // With the head unrotated, this difference also holds in the head's own axes: an eye at height
    // 1.6 and a head at 1.5 give 0.1 up. The head must be mapped by now, as its node number goes
    // straight to Position.
    result.eyeOffsetFromHead =
        prepared.pose.Eye() - prepared.pose.Position(prepared.bones.Node(HumanBodyBones::Head));
    return result;
}

AvatarImport Import(engine::Scene& scene, const tinygltf::Model& model, const std::string& file,
                    const AvatarImportOptions& options) {
    auto prepared = std::make_unique<Prepared>();
    AvatarImport result;
    // Leaving before Build keeps the scene untouched, and the returned model stays null so that
    // Ok() is false.
    if (!Prepare(model, file, options, *prepared, result.error)) {
        return result;
    }
    return Build(scene, model, *prepared, options);
}

}  // namespace

AvatarImport AvatarImporter::ImportFile(engine::Scene& scene, const std::string& path,
                                        const AvatarImportOptions& options) {
    tinygltf::Model model;
    AvatarImport result;
    if (!GltfFileReader::ReadFile(path, model, result.error)) {
        return result;
    }
    return Import(scene, model, path, options);
}

AvatarImport AvatarImporter::ImportBytes(engine::Scene& scene, std::span<const unsigned char> bytes,
                                         const std::string& name,
                                         const AvatarImportOptions& options) {
    tinygltf::Model model;
    AvatarImport result;
    if (!GltfFileReader::ReadBytes(bytes, name, model, result.error)) {
        return result;
    }
    return Import(scene, model, name, options);
}

}  // namespace animation
