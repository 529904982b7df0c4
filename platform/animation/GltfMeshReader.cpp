/*
 * Converts the mesh nodes of a glTF scene into skinned meshes in the engine's axes, and poses such
 * meshes on the CPU. Reading follows the node tree's order and uses one builder for the whole
 * model, which joins a mesh's primitives into shared vertex and triangle arrays and draws on one
 * vertex budget. In each primitive the positions come first, because normals, weights, indices and
 * blend shapes are checked against their count. Posing is a separate, later step: it combines the
 * stored joints, inverse bind matrices and weights with node matrices that the caller supplies.
 */
#include "tovra/platform/animation/GltfMeshReader.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>
#include <tiny_gltf.h>
#include <glm/gtc/matrix_inverse.hpp>

#include "tovra/platform/animation/GltfAccessorReader.h"
#include "tovra/platform/animation/GltfNodeTree.h"

namespace animation {

namespace {

// Positions, normals and blend-shape offsets all pass through here, so they get the same change of
// axes; an offset left in the file's axes would push its vertex the wrong way. Floats that do not
// fill a group of three are dropped.
std::vector<engine::Vector3> ToVectors(const std::vector<float>& floats) {
    std::vector<engine::Vector3> vectors(floats.size() / 3);
    for (std::size_t i = 0; i < vectors.size(); ++i) {
        vectors[i] = GltfNodeTree::ToEngine(
            engine::Vector3(floats[i * 3], floats[i * 3 + 1], floats[i * 3 + 2]));
    }
    return vectors;
}

// The names of a mesh's blend shapes: the mesh's "targetNames", else its first primitive's (as
// 0.x VRM files keep them), else "Shape 0", "Shape 1", ...
std::vector<std::string> ShapeNames(const tinygltf::Mesh& mesh, std::size_t count) {
    // Listed in order of preference; the second stays null for a mesh without primitives.
    const tinygltf::Value* sources[2] = {&mesh.extras, nullptr};
    if (!mesh.primitives.empty()) {
        sources[1] = &mesh.primitives.front().extras;
    }
    for (const tinygltf::Value* extras : sources) {
        if (extras == nullptr || !extras->IsObject() || !extras->Has("targetNames")) {
            continue;
        }
        const tinygltf::Value& names = extras->Get("targetNames");
        // A list of the wrong length is passed over whole, since its names could not be matched to
        // shapes: 3 names for 4 shapes leads on to the next source.
        if (!names.IsArray() || names.ArrayLen() != count) {
            continue;
        }
        std::vector<std::string> result;
        for (std::size_t i = 0; i < count; ++i) {
            const tinygltf::Value& name = names.Get(static_cast<int>(i));
            // One entry that is not a string gets a numbered name by itself; the others keep
            // theirs.
            result.push_back(name.IsString() ? name.Get<std::string>()
                                             : fmt::format("Shape {}", i));
        }
        return result;
    }
    std::vector<std::string> result;
    for (std::size_t i = 0; i < count; ++i) {
        result.push_back(fmt::format("Shape {}", i));
    }
    return result;
}

// Falls back to opaque white when the primitive names no material, names one that does not exist,
// or the factor does not have four parts.
engine::Color BaseColor(const tinygltf::Model& model, int material) {
    if (material < 0 || static_cast<std::size_t>(material) >= model.materials.size()) {
        return {1, 1, 1, 1};
    }
    const std::vector<double>& factor =
        model.materials[static_cast<std::size_t>(material)].pbrMetallicRoughness.baseColorFactor;
    if (factor.size() != 4) {
        return {1, 1, 1, 1};
    }
    float parts[4];
    for (int i = 0; i < 4; ++i) {
        const double value = factor[static_cast<std::size_t>(i)];
        // Tested for finiteness first, because clamping would let NaN through: 1.5 becomes 1, -0.2
        // becomes 0 and NaN becomes 1.
        parts[i] = std::isfinite(value) ? static_cast<float>(std::clamp(value, 0.0, 1.0)) : 1.0f;
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

// Triangle lists from a primitive's indices, by its mode; false for points and lines.
bool Triangulate(int mode, const std::vector<std::uint32_t>& indices,
                 std::vector<std::uint32_t>& triangles) {
    triangles.clear();
    // A mode of -1 means that none was set, and triangles are glTF's default.
    if (mode == TINYGLTF_MODE_TRIANGLES || mode == -1) {
        // Drops an incomplete last triangle: 7 indices keep their first 6.
        triangles.assign(indices.begin(), indices.end() - static_cast<long>(indices.size() % 3));
        return true;
    }
    if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
        // Each index after the second closes a triangle with the two before it. Every other
        // triangle swaps its last two corners so that all face the same way: 0 1 2 3 gives (0,1,2)
        // and (1,3,2).
        for (std::size_t i = 2; i < indices.size(); ++i) {
            const bool even = i % 2 == 0;
            triangles.insert(triangles.end(), {indices[i - 2], even ? indices[i - 1] : indices[i],
                                               even ? indices[i] : indices[i - 1]});
        }
        return true;
    }
    if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
        // All triangles share the first index: 0 1 2 3 gives (0,1,2) and (0,2,3).
        for (std::size_t i = 2; i < indices.size(); ++i) {
            triangles.insert(triangles.end(), {indices[0], indices[i - 1], indices[i]});
        }
        return true;
    }
    return false;
}

// Builds one mesh per call and is reused from node to node. The budget and the notes are
// references to the caller's and carry on across calls, while the mesh pointer and the skin's
// joint count are set anew for each node. The model, tree, budget and notes must outlive it.
class MeshBuilder {
public:
    MeshBuilder(const tinygltf::Model& model, const GltfNodeTree& tree, const std::string& file,
                std::size_t& vertexBudget, std::vector<std::string>& notes)
        : model_(model),
          tree_(tree),
          reader_(model, file),
          file_(file),
          budget_(vertexBudget),
          notes_(notes) {}

    // Appends to the vertex and triangle arrays of `out`, so it needs a fresh mesh. `node` must be
    // a valid node index; only the mesh it names is checked. On false, `error` is set and `out`
    // may be partly filled.
    bool Build(int node, GltfSkinnedMesh& out, scenefile::LoadError& error) {
        const tinygltf::Node& source = model_.nodes[static_cast<std::size_t>(node)];
        const std::string nodeAt = fmt::format("/nodes/{}", node);
        if (source.mesh < 0 || static_cast<std::size_t>(source.mesh) >= model_.meshes.size()) {
            return Fail(error, nodeAt + "/mesh",
                        fmt::format("names mesh {}, but the file has {}", source.mesh,
                                    model_.meshes.size()));
        }
        const tinygltf::Mesh& mesh = model_.meshes[static_cast<std::size_t>(source.mesh)];
        meshAt_ = fmt::format("/meshes/{}", source.mesh);
        out.node = node;
        out.name = mesh.name.empty() ? fmt::format("Mesh {}", source.mesh) : mesh.name;
        // Must run before the primitives, because ReadWeights uses the joints and the joint count
        // it sets.
        if (!ReadSkin(node, source, out, error)) {
            return false;
        }
        // The first primitive sets the number of shapes for the whole mesh, and ReadShapes refuses
        // a primitive that differs.
        const std::size_t shapeCount =
            mesh.primitives.empty() ? 0 : mesh.primitives.front().targets.size();
        if (shapeCount > GltfMeshReader::kMaxBlendShapes) {
            return Fail(error, meshAt_ + "/primitives/0/targets",
                        fmt::format("has {} blend shapes; up to {} are read", shapeCount,
                                    GltfMeshReader::kMaxBlendShapes));
        }
        out.shapeNames = ShapeNames(mesh, shapeCount);
        out.shapePositions.assign(shapeCount, {});
        out.shapeNormals.assign(shapeCount, {});
        out.shapeWeights.assign(shapeCount, 0.0f);
        // Weights on the node replace the mesh's own. Shapes beyond the end of the list stay at 0
        // and surplus weights are ignored; 1.4 becomes 1 and NaN becomes 0.
        const std::vector<double>& weights =
            !source.weights.empty() ? source.weights : mesh.weights;
        for (std::size_t i = 0; i < shapeCount && i < weights.size(); ++i) {
            out.shapeWeights[i] = std::isfinite(weights[i])
                                      ? static_cast<float>(std::clamp(weights[i], 0.0, 1.0))
                                      : 0.0f;
        }
        bool allNormals = true;
        for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
            if (!ReadPrimitive(mesh.primitives[p], p, shapeCount, out, allNormals, error)) {
                return false;
            }
        }
        // One primitive without normals discards them for the whole mesh, because its vertices
        // hold only filler. The result has a normal for each vertex or none, which is what Pose
        // tests for. The list of shape normals keeps one entry, now empty, per shape.
        if (!allNormals) {
            out.normals.clear();
            for (auto& shape : out.shapeNormals) {
                shape.clear();
            }
        }
        return true;
    }

private:
    bool Fail(scenefile::LoadError& error, std::string pointer, std::string message) {
        error = {file_, std::move(pointer), std::move(message)};
        return false;
    }

    bool ReadSkin(int node, const tinygltf::Node& source, GltfSkinnedMesh& out,
                  scenefile::LoadError& error) {
        // Reset first, or a node without a skin would inherit the count of the node built before
        // it.
        skinJointCount_ = 0;
        if (source.skin < 0) {
            return true;
        }
        if (static_cast<std::size_t>(source.skin) >= model_.skins.size()) {
            return Fail(error, fmt::format("/nodes/{}/skin", node),
                        fmt::format("names skin {}, but the file has {}", source.skin,
                                    model_.skins.size()));
        }
        const tinygltf::Skin& skin = model_.skins[static_cast<std::size_t>(source.skin)];
        const std::string skinAt = fmt::format("/skins/{}", source.skin);
        if (skin.joints.empty() || skin.joints.size() > GltfNodeTree::kMaxNodes) {
            return Fail(error, skinAt + "/joints",
                        fmt::format("expected 1 to {} joints, got {}", GltfNodeTree::kMaxNodes,
                                    skin.joints.size()));
        }
        // Pose uses these values as indices into its node matrices without a check, so a joint
        // outside the scene has to be refused here.
        for (std::size_t j = 0; j < skin.joints.size(); ++j) {
            const int joint = skin.joints[j];
            if (!tree_.InScene(joint)) {
                return Fail(
                    error, fmt::format("{}/joints/{}", skinAt, j),
                    fmt::format("names node {}, which is not part of the model's scene", joint));
            }
        }
        out.joints = skin.joints;
        // Kept apart from the size of out.joints, because OwnNodeJoint may add a slot that the
        // file's joint indices must not reach.
        skinJointCount_ = skin.joints.size();
        // Identity matrices stand when the skin supplies none.
        out.inverseBind.assign(skin.joints.size(), engine::Matrix4(1.0f));
        if (skin.inverseBindMatrices >= 0) {
            std::vector<float> matrices;
            if (!reader_.ReadFloats(skin.inverseBindMatrices, 16, "inverseBindMatrices",
                                    skinAt + "/inverseBindMatrices", matrices)) {
                error = reader_.Error();
                return false;
            }
            // Too few matrices are an error; surplus ones are ignored.
            if (matrices.size() / 16 < skin.joints.size()) {
                return Fail(error, skinAt + "/inverseBindMatrices",
                            fmt::format("holds {} matrices for {} joints", matrices.size() / 16,
                                        skin.joints.size()));
            }
            for (std::size_t j = 0; j < skin.joints.size(); ++j) {
                engine::Matrix4 matrix;
                for (int i = 0; i < 16; ++i) {
                    // The floats run column by column: number 13 lands in column 3, row 1, the y
                    // of the translation.
                    matrix[i / 4][i % 4] = matrices[j * 16 + static_cast<std::size_t>(i)];
                }
                // The matrix must change axes just as the positions do, or the two would no longer
                // fit together.
                out.inverseBind[j] = GltfNodeTree::ToEngine(matrix);
            }
        }
        return true;
    }

    // The joint slot that binds a vertex rigidly to the mesh's own node.
    int OwnNodeJoint(GltfSkinnedMesh& out) {
        // Reuses a slot that already names this node with an identity bind, so several rigid
        // primitives share one. Otherwise a slot goes at the end, which leaves the skin's own
        // joint numbers unchanged.
        for (std::size_t j = 0; j < out.joints.size(); ++j) {
            if (out.joints[j] == out.node && out.inverseBind[j] == engine::Matrix4(1.0f)) {
                return static_cast<int>(j);
            }
        }
        out.joints.push_back(out.node);
        out.inverseBind.emplace_back(1.0f);
        return static_cast<int>(out.joints.size() - 1);
    }

    // Appends one primitive to the mesh. A primitive that is left out returns true with a note,
    // before anything is added, so the arrays stay in step; false ends the reading of the whole
    // model.
    bool ReadPrimitive(const tinygltf::Primitive& primitive, std::size_t index,
                       std::size_t shapeCount, GltfSkinnedMesh& out, bool& allNormals,
                       scenefile::LoadError& error) {
        const std::string at = fmt::format("{}/primitives/{}", meshAt_, index);
        if (primitive.mode != -1 && primitive.mode != TINYGLTF_MODE_TRIANGLES &&
            primitive.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
            primitive.mode != TINYGLTF_MODE_TRIANGLE_FAN) {
            notes_.push_back(
                fmt::format("left out {} of {}: points and lines are not drawn", at, out.name));
            return true;
        }
        auto attribute = primitive.attributes.find("POSITION");
        if (attribute == primitive.attributes.end()) {
            notes_.push_back(fmt::format("left out {} of {}: it has no positions", at, out.name));
            return true;
        }
        std::vector<float> floats;
        if (!reader_.ReadFloats(attribute->second, 3, "POSITION", at + "/attributes/POSITION",
                                floats)) {
            error = reader_.Error();
            return false;
        }
        const std::size_t count = floats.size() / 3;
        // Each blend shape holds an offset a vertex: shapes count against the budget too.
        const std::size_t cost = count * (1 + shapeCount);
        // Compared before the subtraction, so the unsigned budget cannot wrap below zero. 1000
        // vertices with 9 blend shapes cost 1000 * (1 + 9) = 10000.
        if (cost > budget_) {
            return Fail(
                error, at + "/attributes/POSITION",
                fmt::format("the model has more than {} vertices (blend shapes counted), more "
                            "than is read",
                            GltfMeshReader::kMaxVertices));
        }
        budget_ -= cost;
        // Taken before the positions are added: it is where this primitive's vertices begin, and
        // ReadIndices shifts the indices by it.
        const auto first = static_cast<std::uint32_t>(out.positions.size());
        std::vector<engine::Vector3> positions = ToVectors(floats);
        out.positions.insert(out.positions.end(), positions.begin(), positions.end());

        if (auto normals = primitive.attributes.find("NORMAL");
            normals != primitive.attributes.end()) {
            if (!reader_.ReadFloats(normals->second, 3, "NORMAL", at + "/attributes/NORMAL",
                                    floats)) {
                error = reader_.Error();
                return false;
            }
            if (floats.size() / 3 != count) {
                return Fail(error, at + "/attributes/NORMAL", "has not one normal per position");
            }
            std::vector<engine::Vector3> normalVectors = ToVectors(floats);
            out.normals.insert(out.normals.end(), normalVectors.begin(), normalVectors.end());
        } else {
            allNormals = false;
        }
        // Keeps the normals as long as the positions even when this primitive has none, so the
        // next primitive's normals land beside their own vertices. Where normals were read it
        // changes nothing. Build throws the filler away at the end.
        out.normals.resize(out.positions.size(), engine::Vector3(0, 1, 0));

        if (!ReadWeights(primitive, at, count, out, error)) {
            return false;
        }
        if (!ReadIndices(primitive, at, count, first, out, error)) {
            return false;
        }
        return ReadShapes(primitive, at, count, shapeCount, out, error);
    }

    // Appends one BoneWeight per vertex, with weights that add up to 1 apart from rounding.
    bool ReadWeights(const tinygltf::Primitive& primitive, const std::string& at, std::size_t count,
                     GltfSkinnedMesh& out, scenefile::LoadError& error) {
        auto joints = primitive.attributes.find("JOINTS_0");
        auto weights = primitive.attributes.find("WEIGHTS_0");
        const std::size_t skinJoints = skinJointCount_;
        // Without a skin, or with only one of the two attributes, the vertices follow the mesh's
        // own node: all weight goes to a single slot.
        if (skinJoints == 0 || joints == primitive.attributes.end() ||
            weights == primitive.attributes.end()) {
            const int own = OwnNodeJoint(out);
            BoneWeight rigid;
            rigid.boneIndex = {own, 0, 0, 0};
            rigid.weight = {1, 0, 0, 0};
            out.weights.insert(out.weights.end(), count, rigid);
            return true;
        }
        std::vector<std::uint32_t> jointIndices;
        std::vector<float> jointWeights;
        if (!reader_.ReadIntegers(joints->second, 4, "JOINTS_0", at + "/attributes/JOINTS_0",
                                  jointIndices) ||
            !reader_.ReadFloats(weights->second, 4, "WEIGHTS_0", at + "/attributes/WEIGHTS_0",
                                jointWeights)) {
            error = reader_.Error();
            return false;
        }
        if (jointIndices.size() / 4 != count || jointWeights.size() / 4 != count) {
            return Fail(error, at + "/attributes",
                        "JOINTS_0 and WEIGHTS_0 do not have one entry per position");
        }
        for (std::size_t v = 0; v < count; ++v) {
            BoneWeight skin;
            float total = 0.0f;
            for (std::size_t slot = 0; slot < 4; ++slot) {
                const std::uint32_t joint = jointIndices[v * 4 + slot];
                // A negative weight counts as none.
                const float weight = std::max(0.0f, jointWeights[v * 4 + slot]);
                // The joint number matters only in a slot that has weight. An unused slot may hold
                // any number in the file and is stored as 0, so no index out of range is kept.
                if (weight > 0.0f && joint >= skinJoints) {
                    return Fail(error, at + "/attributes/JOINTS_0",
                                fmt::format("vertex {} names joint {}, but the skin has {}", v,
                                            joint, skinJoints));
                }
                skin.boneIndex[slot] = weight > 0.0f ? static_cast<int>(joint) : 0;
                skin.weight[slot] = weight;
                total += weight;
            }
            if (total > 0.0f) {
                // Weights that did not add up to 1 would stretch or shrink the posed vertex
                // towards the origin: 2, 1, 1, 0 becomes 0.5, 0.25, 0.25, 0.
                for (float& weight : skin.weight) {
                    weight /= total;
                }
            } else {
                // Weights that move nothing: the vertex goes with the skin's first joint.
                skin.boneIndex = {0, 0, 0, 0};
                skin.weight = {1, 0, 0, 0};
            }
            out.weights.push_back(skin);
        }
        return true;
    }

    // Appends the primitive's triangles and one sub-mesh that covers them, with the material's
    // base colour.
    bool ReadIndices(const tinygltf::Primitive& primitive, const std::string& at, std::size_t count,
                     std::uint32_t first, GltfSkinnedMesh& out, scenefile::LoadError& error) {
        std::vector<std::uint32_t> indices;
        if (primitive.indices >= 0) {
            if (!reader_.ReadIntegers(primitive.indices, 1, "indices", at + "/indices", indices)) {
                error = reader_.Error();
                return false;
            }
            // Checked against this primitive's own vertices and before the shift by `first`;
            // otherwise a bad index could land on a vertex of another primitive.
            for (std::size_t i = 0; i < indices.size(); ++i) {
                if (indices[i] >= count) {
                    return Fail(
                        error, at + "/indices",
                        fmt::format("index {} names vertex {} of {}", i, indices[i], count));
                }
            }
        } else {
            // Without indices the vertices are used in the order they are stored.
            indices.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                indices[i] = static_cast<std::uint32_t>(i);
            }
        }
        std::vector<std::uint32_t> triangles;
        // The result can be ignored, because ReadPrimitive has already left out the modes that
        // Triangulate turns down.
        Triangulate(primitive.mode, indices, triangles);
        // Mirroring x into the engine's axes turns every triangle over; the order of two corners
        // turns it back, so fronts stay counter-clockwise seen from outside.
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            std::swap(triangles[i + 1], triangles[i + 2]);
        }
        SubMesh part;
        // Both numbers count indices, not triangles, and the start must be taken before the new
        // ones are appended.
        part.indexStart = static_cast<int>(out.triangles.size());
        part.indexCount = static_cast<int>(triangles.size());
        part.baseColor = BaseColor(model_, primitive.material);
        // The file numbers vertices within the primitive, the mesh across all of them: with
        // `first` at 100, index 5 becomes 105.
        for (std::uint32_t& index : triangles) {
            index += first;
        }
        out.triangles.insert(out.triangles.end(), triangles.begin(), triangles.end());
        out.subMeshes.push_back(part);
        return true;
    }

    // Appends one position offset and one normal offset per vertex to each shape, so that shape
    // arrays line up with the mesh's positions across primitives.
    bool ReadShapes(const tinygltf::Primitive& primitive, const std::string& at, std::size_t count,
                    std::size_t shapeCount, GltfSkinnedMesh& out, scenefile::LoadError& error) {
        if (primitive.targets.size() != shapeCount) {
            return Fail(error, at + "/targets",
                        fmt::format("has {} blend shapes where the mesh's first primitive has {}",
                                    primitive.targets.size(), shapeCount));
        }
        std::vector<float> floats;
        for (std::size_t shape = 0; shape < shapeCount; ++shape) {
            const std::map<std::string, int>& target = primitive.targets[shape];
            const std::pair<const char*, std::vector<engine::Vector3>*> parts[] = {
                {"POSITION", &out.shapePositions[shape]}, {"NORMAL", &out.shapeNormals[shape]}};
            for (auto [name, values] : parts) {
                auto found = target.find(name);
                if (found == target.end()) {
                    // A target without this attribute moves nothing, but its zeros are still
                    // needed to hold the place of these vertices.
                    values->resize(values->size() + count, engine::Vector3(0.0f));
                    continue;
                }
                const std::string where = fmt::format("{}/targets/{}/{}", at, shape, name);
                if (!reader_.ReadFloats(found->second, 3, name, where, floats)) {
                    error = reader_.Error();
                    return false;
                }
                if (floats.size() / 3 != count) {
                    return Fail(error, where, "has not one offset per position");
                }
                std::vector<engine::Vector3> offsets = ToVectors(floats);
                values->insert(values->end(), offsets.begin(), offsets.end());
            }
        }
        return true;
    }

    const tinygltf::Model& model_;
    const GltfNodeTree& tree_;
    // Built from the constructor's argument, since it is declared, and so initialised, before
    // file_.
    GltfAccessorReader reader_;
    std::string file_;
    // What is left for the whole model, not for one mesh.
    std::size_t& budget_;
    std::vector<std::string>& notes_;
    // Where the current mesh stands in the file; Build sets it and the errors and notes of its
    // primitives start with it.
    std::string meshAt_;
    // The number of joints in the file's skin, without any slot added by OwnNodeJoint; 0 means the
    // node has no skin.
    std::size_t skinJointCount_ = 0;
};

}  // namespace

// Empties `meshes` but only adds to `notes`. It stops at the first error, and the meshes finished
// before it stay in the list. A mesh used by two nodes is built twice and pays the budget twice.
bool GltfMeshReader::Read(const tinygltf::Model& model, const GltfNodeTree& tree,
                          const std::string& file, std::vector<GltfSkinnedMesh>& meshes,
                          std::vector<std::string>& notes, scenefile::LoadError& error) {
    meshes.clear();
    std::size_t budget = kMaxVertices;
    MeshBuilder builder(model, tree, file, budget, notes);
    for (int node : tree.Order()) {
        if (model.nodes[static_cast<std::size_t>(node)].mesh < 0) {
            continue;
        }
        GltfSkinnedMesh mesh;
        if (!builder.Build(node, mesh, error)) {
            return false;
        }
        // A mesh whose primitives were all left out is dropped, though the notes about it remain.
        if (!mesh.positions.empty()) {
            meshes.push_back(std::move(mesh));
        }
    }
    return true;
}

// Blends each vertex over its joints. `nodeWorld` is indexed by node number, must reach every
// joint of the mesh and must be in the engine's axes, as the inverse bind matrices are. Returns
// false if a posed position is not finite; `posed` is filled in either way.
bool GltfMeshReader::Pose(const GltfSkinnedMesh& mesh,
                          const std::vector<engine::Matrix4>& nodeWorld, GltfPosedMesh& posed) {
    const std::size_t jointCount = mesh.joints.size();
    std::vector<engine::Matrix4> skin(jointCount);
    std::vector<glm::mat3> linear(jointCount);
    std::vector<glm::mat3> normal(jointCount);
    for (std::size_t j = 0; j < jointCount; ++j) {
        // Read from right to left: the inverse bind matrix takes a vertex into the joint's space,
        // then the joint's current matrix places it in the world.
        skin[j] = nodeWorld[static_cast<std::size_t>(mesh.joints[j])] * mesh.inverseBind[j];
        // Blend-shape offsets are differences between points, so they turn and scale with the
        // joint but must not pick up its translation.
        linear[j] = glm::mat3(skin[j]);
        const float determinant = glm::determinant(linear[j]);
        // The inverse transpose keeps normals at right angles to a surface that is scaled
        // unevenly: stretching x by 2 halves a normal's x. A joint flattened along one axis has
        // determinant 0 and no inverse, so its plain matrix is used. A uniform scale of 0.001
        // gives 1e-9 and still takes the inverse.
        normal[j] = std::abs(determinant) > 1e-12f ? glm::inverseTranspose(linear[j]) : linear[j];
    }
    const std::size_t count = mesh.positions.size();
    posed.positions.assign(count, engine::Vector3(0.0f));
    // A mesh without normals gets none here either, and its shapes' normals stay empty too.
    posed.normals.assign(mesh.normals.empty() ? 0 : count, engine::Vector3(0.0f));
    posed.shapePositions.assign(mesh.shapePositions.size(), {});
    posed.shapeNormals.assign(mesh.shapeNormals.size(), {});
    for (std::size_t shape = 0; shape < mesh.shapePositions.size(); ++shape) {
        posed.shapePositions[shape].assign(count, engine::Vector3(0.0f));
        if (!mesh.normals.empty()) {
            posed.shapeNormals[shape].assign(count, engine::Vector3(0.0f));
        }
    }
    bool finite = true;
    for (std::size_t v = 0; v < count; ++v) {
        const BoneWeight& weights = mesh.weights[v];
        for (std::size_t slot = 0; slot < 4; ++slot) {
            const float weight = weights.weight[slot];
            // Beyond saving work, this keeps an unused slot from spoiling the sum: zero times an
            // infinite matrix entry would be NaN.
            if (weight == 0.0f) {
                continue;
            }
            const auto joint = static_cast<std::size_t>(weights.boneIndex[slot]);
            // With weights 0.75 and 0.25, a first joint that moves its vertices by 4 and a second
            // that stays still, the vertex moves by 3.
            posed.positions[v] +=
                weight * engine::Vector3(skin[joint] * engine::Vector4(mesh.positions[v], 1.0f));
            if (!mesh.normals.empty()) {
                posed.normals[v] += weight * (normal[joint] * mesh.normals[v]);
            }
            for (std::size_t shape = 0; shape < mesh.shapePositions.size(); ++shape) {
                // The shapes are posed but not applied, and mesh.shapeWeights is not used here.
                // Because the blend is linear, a posed position plus a weight times its posed
                // offset equals the pose of the shaped position.
                posed.shapePositions[shape][v] +=
                    weight * (linear[joint] * mesh.shapePositions[shape][v]);
                if (!mesh.normals.empty() && !mesh.shapeNormals[shape].empty()) {
                    posed.shapeNormals[shape][v] +=
                        weight * (normal[joint] * mesh.shapeNormals[shape][v]);
                }
            }
        }
        if (!mesh.normals.empty()) {
            // Blended normals lose length and can cancel out: half of +x and half of -x sum to
            // zero. Such a vertex gets an upward normal instead of a division by zero.
            const float length = glm::length(posed.normals[v]);
            posed.normals[v] =
                length > 1e-12f ? posed.normals[v] / length : engine::Vector3(0, 1, 0);
        }
        // One bad position decides the result, but the loop goes on so that the remaining vertices
        // are still posed. Normals and shape offsets are not tested.
        finite = finite && std::isfinite(posed.positions[v].x) &&
                 std::isfinite(posed.positions[v].y) && std::isfinite(posed.positions[v].z);
    }
    return finite;
}

}  // namespace animation
