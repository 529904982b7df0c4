#include "sim/ReplayGltfWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <ostream>
#include <streambuf>
#include <tuple>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fmt/format.h>
#include <tiny_gltf.h>

#include "sim/ReplayMeshes.h"
#include "tovra/platform/animation/Mesh.h"

namespace sim {

namespace {

// Non-finite values cannot be written as JSON numbers; they never come from a sound run.
float Finite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

engine::Quaternion Rescaled(engine::Quaternion rotation, float squared) {
    const float length = std::sqrt(squared);
    if (!(length > 1e-6f) || !std::isfinite(length)) {
        return engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return rotation / length;
}

// A unit quaternion as it is; others scaled to length 1 (the identity for none).
inline engine::Quaternion Normalised(engine::Quaternion rotation) {
    const float squared = glm::dot(rotation, rotation);
    return std::abs(squared - 1.0f) < 1e-6f ? rotation : Rescaled(rotation, squared);
}

// A unit quaternion's x, y, z and w as normalised 16-bit integers, rounded half away from zero.
// The four at once where the processor has SSE2 (every x86-64): the same operations in the
// same order, the loop's branches gone (-0 and +0 both round to 0).
void WriteNormalisedShorts(engine::Quaternion rotation, unsigned char* out) {
#if defined(__SSE2__)
    const __m128 unit = _mm_min_ps(
        _mm_max_ps(_mm_setr_ps(rotation.x, rotation.y, rotation.z, rotation.w), _mm_set1_ps(-1.0f)),
        _mm_set1_ps(1.0f));
    const __m128 scaled = _mm_mul_ps(unit, _mm_set1_ps(32767.0f));
    const __m128 half = _mm_or_ps(
        _mm_and_ps(_mm_cmplt_ps(scaled, _mm_setzero_ps()), _mm_set1_ps(-0.0f)), _mm_set1_ps(0.5f));
    const __m128i rounded = _mm_cvttps_epi32(_mm_add_ps(scaled, half));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(rounded, rounded));
#else
    const float components[] = {rotation.x, rotation.y, rotation.z, rotation.w};
    std::int16_t values[4];
    for (int i = 0; i < 4; ++i) {
        const float scaled = std::clamp(components[i], -1.0f, 1.0f) * 32767.0f;
        values[i] = static_cast<std::int16_t>(scaled + (scaled < 0 ? -0.5f : 0.5f));
    }
    std::memcpy(out, values, sizeof values);
#endif
}

// The engine's frame is left-handed (x right, y up, z forward); glTF's is right-handed with +x
// on the left of +z. Mirroring x maps one onto the other: points and directions negate x, and a
// rotation about an axis becomes one the other way about the mirrored axis.
engine::Vector3 Mirrored(engine::Vector3 point) {
    return {-point.x, point.y, point.z};
}

engine::Quaternion Mirrored(engine::Quaternion rotation) {
    return engine::Quaternion(rotation.w, rotation.x, -rotation.y, -rotation.z);
}

// Mirrors a mesh: every point and normal, and the winding, so that faces still face outwards.
void Mirror(ShapeMesh& mesh) {
    for (std::vector<float>* points : {&mesh.positions, &mesh.normals, &mesh.stretch}) {
        for (std::size_t i = 0; i < points->size(); i += 3) {
            (*points)[i] = -(*points)[i];
        }
    }
    if (!mesh.lines) {
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
        }
    }
}

std::vector<double> Doubles(engine::Vector3 value) {
    return {Finite(value.x), Finite(value.y), Finite(value.z)};
}

std::vector<double> Doubles(engine::Quaternion rotation) {
    const engine::Quaternion unit = Normalised(rotation);
    return {unit.x, unit.y, unit.z, unit.w};
}

tinygltf::Value Text(std::string_view text) {
    return tinygltf::Value(std::string(text));
}

// Builds the model: one buffer that every view points into, 4-byte aligned. The buffer's bytes
// are kept apart from the model, in the string that becomes the file (see Write).
class ModelBuilder {
public:
    ModelBuilder() {
        model_.asset.version = "2.0";
        model_.asset.generator = "tovra-sim";
        model_.buffers.emplace_back();
    }

    // Room for about this many bytes of data, so the buffer does not move while it fills.
    void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }
    std::string& Bytes() { return bytes_; }

    template <class T>
    int AddAccessor(const std::vector<T>& values, int componentType, int type, int count,
                    bool normalized = false, int target = 0) {
        const int index =
            AddAccessor(values.size() * sizeof(T), componentType, type, count, normalized, target);
        std::memcpy(Data(index), values.data(), values.size() * sizeof(T));
        return index;
    }

    // An accessor over `byteLength` new bytes, which the caller fills through Data.
    int AddAccessor(std::size_t byteLength, int componentType, int type, int count,
                    bool normalized = false, int target = 0) {
        std::string& bytes = bytes_;
        bytes.resize((bytes.size() + 3) / 4 * 4, '\0');
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = bytes.size();
        view.byteLength = byteLength;
        view.target = target;
        bytes.resize(bytes.size() + byteLength);
        model_.bufferViews.push_back(view);

        tinygltf::Accessor accessor;
        accessor.bufferView = static_cast<int>(model_.bufferViews.size()) - 1;
        accessor.byteOffset = 0;
        accessor.componentType = componentType;
        accessor.type = type;
        accessor.count = static_cast<std::size_t>(count);
        accessor.normalized = normalized;
        model_.accessors.push_back(accessor);
        return static_cast<int>(model_.accessors.size()) - 1;
    }

    // Positions need their bounds in glTF.
    int AddPositions(const std::vector<float>& positions) {
        const int index = AddAccessor(positions, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                      static_cast<int>(positions.size() / 3), false,
                                      TINYGLTF_TARGET_ARRAY_BUFFER);
        SetBounds(index, positions, 3);
        return index;
    }

    void SetBounds(int accessor, const std::vector<float>& values, std::size_t width) {
        std::vector<double> low(width, 0.0), high(width, 0.0);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::size_t component = i % width;
            const bool first = i < width;
            low[component] = first ? values[i] : std::min<double>(low[component], values[i]);
            high[component] = first ? values[i] : std::max<double>(high[component], values[i]);
        }
        model_.accessors[static_cast<std::size_t>(accessor)].minValues = low;
        model_.accessors[static_cast<std::size_t>(accessor)].maxValues = high;
    }

    // Where an accessor's bytes start (until the next accessor is added).
    unsigned char* Data(int accessor) {
        const tinygltf::Accessor& added = model_.accessors[static_cast<std::size_t>(accessor)];
        const tinygltf::BufferView& view =
            model_.bufferViews[static_cast<std::size_t>(added.bufferView)];
        return reinterpret_cast<unsigned char*>(bytes_.data()) + view.byteOffset;
    }

    int Material(std::uint32_t colour, float opacity) {
        const auto key = std::pair{colour, opacity};
        if (auto found = materials_.find(key); found != materials_.end()) {
            return found->second;
        }
        tinygltf::Material material;
        material.name = MaterialName(colour, opacity);
        // The colours are sRGB; glTF's factors are linear.
        auto linear = [](std::uint32_t channel) {
            const double value = static_cast<double>(channel & 0xff) / 255.0;
            return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        material.pbrMetallicRoughness.baseColorFactor = {linear(colour >> 16), linear(colour >> 8),
                                                         linear(colour), opacity};
        material.pbrMetallicRoughness.metallicFactor = 0.0;
        material.pbrMetallicRoughness.roughnessFactor = 0.85;
        material.alphaMode = opacity < 1 ? "BLEND" : "OPAQUE";
        material.doubleSided = opacity < 1;
        model_.materials.push_back(material);
        const int index = static_cast<int>(model_.materials.size()) - 1;
        materials_.emplace(key, index);
        return index;
    }

    // One mesh per distinct shape; nodes with the same shape share it.
    int Mesh(const ReplayShape& shape) {
        if (shape.kind == ReplayShape::Kind::None) {
            return -1;
        }
        const auto key = std::tuple{static_cast<int>(shape.kind),
                                    Key(shape.size),
                                    Key(shape.offset),
                                    Key(shape.tip),
                                    shape.colour,
                                    shape.opacity};
        if (auto found = meshes_.find(key); found != meshes_.end()) {
            return found->second;
        }
        ShapeMesh data = ReplayMeshes::Build(shape);
        Mirror(data);
        tinygltf::Primitive primitive;
        primitive.mode = data.lines ? TINYGLTF_MODE_LINE : TINYGLTF_MODE_TRIANGLES;
        primitive.attributes["POSITION"] = AddPositions(data.positions);
        if (!data.normals.empty()) {
            primitive.attributes["NORMAL"] = AddAccessor(
                data.normals, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                static_cast<int>(data.normals.size() / 3), false, TINYGLTF_TARGET_ARRAY_BUFFER);
        }
        primitive.indices = AddAccessor(data.indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                        TINYGLTF_TYPE_SCALAR, static_cast<int>(data.indices.size()),
                                        false, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        primitive.material = Material(shape.colour, shape.opacity);
        tinygltf::Mesh mesh;
        if (!data.stretch.empty()) {
            primitive.targets.push_back({{"POSITION", AddPositions(data.stretch)}});
            mesh.weights = {0.0};
        }
        mesh.primitives.push_back(primitive);
        model_.meshes.push_back(mesh);
        const int index = static_cast<int>(model_.meshes.size()) - 1;
        meshes_.emplace(key, index);
        return index;
    }

    tinygltf::Model& Model() { return model_; }

private:
    static std::tuple<float, float, float> Key(engine::Vector3 value) {
        return {value.x, value.y, value.z};
    }
    static std::string MaterialName(std::uint32_t colour, float opacity) {
        char name[32];
        std::snprintf(name, sizeof name, "#%06x%s", colour & 0xffffff, opacity < 1 ? " clear" : "");
        return name;
    }

    tinygltf::Model model_;
    std::string bytes_;
    std::map<std::pair<std::uint32_t, float>, int> materials_;
    std::map<std::tuple<int, std::tuple<float, float, float>, std::tuple<float, float, float>,
                        std::tuple<float, float, float>, std::uint32_t, float>,
             int>
        meshes_;
};

// Which parts of a fixed node's pose change during the run (where it is hidden and shown).
ReplayChanges ChangesOf(const ReplayTracks& tracks, int node) {
    ReplayChanges changes;
    const ReplayPose first = tracks.Pose(0, node);
    for (std::size_t frame = 0; frame < tracks.FrameCount(); ++frame) {
        const ReplayPose pose = tracks.Pose(frame, node);
        changes.position = changes.position || pose.position != first.position;
        changes.rotation = changes.rotation || pose.rotation != first.rotation;
        changes.scale = changes.scale || pose.scale != first.scale;
        changes.stretch = changes.stretch || pose.stretch != first.stretch;
    }
    return changes;
}

class AnimationBuilder {
public:
    AnimationBuilder(ModelBuilder& builder, const ReplayTracks& tracks, double rate)
        : builder_(builder), tracks_(tracks) {
        std::vector<float> times(tracks.FrameCount());
        for (std::size_t frame = 0; frame < times.size(); ++frame) {
            times[frame] = static_cast<float>(static_cast<double>(frame + 1) / rate);
        }
        times_ = builder.AddAccessor(times, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR,
                                     static_cast<int>(times.size()));
        builder.SetBounds(times_, times, 1);
        animation_.name = "Run";
    }

    // A channel for each part of the node's pose that changes (the others are left out), its
    // keys written straight into the buffer.
    void AddNode(int node, bool hasMorph) {
        ReplayChanges changes;
        if (tracks_.IsSampled(node)) {
            // Sampling noted the changes as it went.
            changes = tracks_.Changes(node);
        } else if (tracks_.HasVisibilityChanges(node)) {
            changes = ChangesOf(tracks_, node);
        } else {
            return;
        }
        if (changes.position) {
            AddVectors(node, "translation", [this, node](std::size_t frame) {
                return Mirrored(tracks_.PositionAt(frame, node));
            });
        }
        if (changes.rotation) {
            AddRotations(node);
        }
        if (changes.scale) {
            AddVectors(node, "scale",
                       [this, node](std::size_t frame) { return tracks_.ScaleAt(frame, node); });
        }
        if (hasMorph && changes.stretch) {
            const std::size_t frames = tracks_.FrameCount();
            const int accessor =
                builder_.AddAccessor(frames * sizeof(float), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                     TINYGLTF_TYPE_SCALAR, static_cast<int>(frames));
            unsigned char* out = builder_.Data(accessor);
            for (std::size_t frame = 0; frame < frames; ++frame, out += sizeof(float)) {
                const float weight = Finite(tracks_.StretchAt(frame, node));
                std::memcpy(out, &weight, sizeof weight);
            }
            AddChannel(node, "weights", accessor);
        }
    }

    // A skinned mesh's blend-shape weights, every frame's together, when they change.
    void AddShapeWeights(int node, int skinnedMesh, int shapes) {
        std::vector<float> weights;
        weights.reserve(tracks_.FrameCount() * static_cast<std::size_t>(shapes));
        bool changes = false;
        for (std::size_t frame = 0; frame < tracks_.FrameCount(); ++frame) {
            for (int shape = 0; shape < shapes; ++shape) {
                const float weight = Finite(tracks_.ShapeWeight(frame, skinnedMesh, shape));
                changes = changes || weight != Finite(tracks_.ShapeWeight(0, skinnedMesh, shape));
                weights.push_back(weight);
            }
        }
        if (changes) {
            AddChannel(
                node, "weights",
                builder_.AddAccessor(weights, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR,
                                     static_cast<int>(weights.size())));
        }
    }

    void Finish() {
        if (!animation_.channels.empty()) {
            builder_.Model().animations.push_back(animation_);
        }
    }

private:
    // Each frame's value written straight into the buffer.
    void AddVectors(int node, const char* path, auto read) {
        const std::size_t frames = tracks_.FrameCount();
        const int accessor =
            builder_.AddAccessor(frames * 3 * sizeof(float), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                 TINYGLTF_TYPE_VEC3, static_cast<int>(frames));
        unsigned char* out = builder_.Data(accessor);
        for (std::size_t frame = 0; frame < frames; ++frame) {
            const engine::Vector3 value = read(frame);
            const float values[] = {Finite(value.x), Finite(value.y), Finite(value.z)};
            std::memcpy(out, values, sizeof values);
            out += sizeof values;
        }
        AddChannel(node, path, accessor);
    }

    // As normalised 16-bit integers.
    void AddRotations(int node) {
        const std::size_t frames = tracks_.FrameCount();
        const int accessor =
            builder_.AddAccessor(frames * 4 * sizeof(std::int16_t), TINYGLTF_COMPONENT_TYPE_SHORT,
                                 TINYGLTF_TYPE_VEC4, static_cast<int>(frames), true);
        unsigned char* out = builder_.Data(accessor);
        engine::Quaternion previous(1.0f, 0.0f, 0.0f, 0.0f);
        for (std::size_t frame = 0; frame < frames; ++frame) {
            engine::Quaternion rotation = Normalised(Mirrored(tracks_.RotationAt(frame, node)));
            // q and -q are one rotation; the one nearer the last key interpolates the short way.
            if (glm::dot(rotation, previous) < 0) {
                rotation = -rotation;
            }
            previous = rotation;
            WriteNormalisedShorts(rotation, out);
            out += 4 * sizeof(std::int16_t);
        }
        AddChannel(node, "rotation", accessor);
    }

    void AddChannel(int node, const char* path, int output) {
        tinygltf::AnimationSampler sampler;
        sampler.input = times_;
        sampler.output = output;
        sampler.interpolation = "LINEAR";
        animation_.samplers.push_back(sampler);
        tinygltf::AnimationChannel channel;
        channel.sampler = static_cast<int>(animation_.samplers.size()) - 1;
        channel.target_node = node;
        channel.target_path = path;
        animation_.channels.push_back(channel);
    }

    ModelBuilder& builder_;
    const ReplayTracks& tracks_;
    int times_ = -1;
    tinygltf::Animation animation_;
};

// glTF's colour factors are linear; the replay's colours are sRGB.
std::uint32_t SrgbColour(const engine::Color& linear) {
    auto channel = [](float value) {
        const double clamped = std::clamp(static_cast<double>(value), 0.0, 1.0);
        const double srgb =
            clamped <= 0.0031308 ? clamped * 12.92 : 1.055 * std::pow(clamped, 1.0 / 2.4) - 0.055;
        return static_cast<std::uint32_t>(std::lround(srgb * 255.0));
    };
    return channel(linear.r) << 16 | channel(linear.g) << 8 | channel(linear.b);
}

std::vector<float> MirroredFloats(const std::vector<engine::Vector3>& vectors) {
    std::vector<float> floats;
    floats.reserve(vectors.size() * 3);
    for (const engine::Vector3& vector : vectors) {
        const engine::Vector3 mirrored = Mirrored(vector);
        floats.insert(floats.end(), {Finite(mirrored.x), Finite(mirrored.y), Finite(mirrored.z)});
    }
    return floats;
}

// An imported model's skinned mesh as a glTF mesh with its skin, whose joints are its bones'
// nodes: mirrored into glTF's frame as the nodes are, one primitive a sub-mesh in its colour,
// its blend shapes as morph targets named in the mesh's extras. The node that shows it stands at
// the top (glTF places skinned vertices by their joints alone). -1 when it cannot be drawn.
int AddSkinnedMesh(ModelBuilder& builder, const ReplaySkinnedMesh& skinned) {
    const animation::Mesh& source = *skinned.mesh;
    const std::size_t count = source.vertices.size();
    if (count == 0 || source.boneWeights.size() != count || skinned.joints.size() > 65535 ||
        std::find(skinned.joints.begin(), skinned.joints.end(), -1) != skinned.joints.end()) {
        return -1;
    }
    tinygltf::Model& model = builder.Model();
    const int positions = builder.AddPositions(MirroredFloats(source.vertices));
    const int normals =
        source.normals.size() == count
            ? builder.AddAccessor(MirroredFloats(source.normals), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                  TINYGLTF_TYPE_VEC3, static_cast<int>(count), false,
                                  TINYGLTF_TARGET_ARRAY_BUFFER)
            : -1;
    std::vector<std::uint16_t> joints;
    std::vector<float> weights;
    joints.reserve(count * 4);
    weights.reserve(count * 4);
    for (const animation::BoneWeight& skin : source.boneWeights) {
        for (std::size_t slot = 0; slot < 4; ++slot) {
            const bool used =
                skin.weight[slot] > 0.0f && skin.boneIndex[slot] >= 0 &&
                static_cast<std::size_t>(skin.boneIndex[slot]) < skinned.joints.size();
            joints.push_back(used ? static_cast<std::uint16_t>(skin.boneIndex[slot]) : 0);
            weights.push_back(used ? Finite(skin.weight[slot]) : 0.0f);
        }
    }
    const int jointAccessor =
        builder.AddAccessor(joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4,
                            static_cast<int>(count), false, TINYGLTF_TARGET_ARRAY_BUFFER);
    const int weightAccessor =
        builder.AddAccessor(weights, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4,
                            static_cast<int>(count), false, TINYGLTF_TARGET_ARRAY_BUFFER);

    std::vector<std::map<std::string, int>> targets;
    tinygltf::Value::Array targetNames;
    for (std::size_t shape = 0; shape < source.blendShapes.size(); ++shape) {
        std::map<std::string, int> target;
        if (shape < source.blendShapeVertices.size() &&
            source.blendShapeVertices[shape].size() == count) {
            target["POSITION"] =
                builder.AddPositions(MirroredFloats(source.blendShapeVertices[shape]));
        } else {
            target["POSITION"] = builder.AddPositions(std::vector<float>(count * 3, 0.0f));
        }
        if (normals >= 0 && shape < source.blendShapeNormals.size() &&
            source.blendShapeNormals[shape].size() == count) {
            target["NORMAL"] = builder.AddAccessor(
                MirroredFloats(source.blendShapeNormals[shape]), TINYGLTF_COMPONENT_TYPE_FLOAT,
                TINYGLTF_TYPE_VEC3, static_cast<int>(count), false, TINYGLTF_TARGET_ARRAY_BUFFER);
        }
        targets.push_back(target);
        targetNames.emplace_back(source.blendShapes[shape]);
    }

    tinygltf::Mesh mesh;
    mesh.name = source.name;
    std::vector<animation::SubMesh> parts = source.subMeshes;
    if (parts.empty()) {
        parts.push_back({0, static_cast<int>(source.triangles.size()), {1, 1, 1, 1}});
    }
    for (const animation::SubMesh& part : parts) {
        std::vector<std::uint32_t> indices;
        for (int i = part.indexStart; i + 2 < part.indexStart + part.indexCount &&
                                      static_cast<std::size_t>(i + 2) < source.triangles.size();
             i += 3) {
            // Mirrored, so the winding turns too.
            indices.insert(indices.end(), {source.triangles[static_cast<std::size_t>(i)],
                                           source.triangles[static_cast<std::size_t>(i + 2)],
                                           source.triangles[static_cast<std::size_t>(i + 1)]});
        }
        if (indices.empty()) {
            continue;
        }
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.attributes["POSITION"] = positions;
        if (normals >= 0) {
            primitive.attributes["NORMAL"] = normals;
        }
        primitive.attributes["JOINTS_0"] = jointAccessor;
        primitive.attributes["WEIGHTS_0"] = weightAccessor;
        primitive.indices = builder.AddAccessor(
            indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
            static_cast<int>(indices.size()), false, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        primitive.material = builder.Material(SrgbColour(part.baseColor), 1.0f);
        primitive.targets = targets;
        mesh.primitives.push_back(primitive);
    }
    if (mesh.primitives.empty()) {
        return -1;
    }
    if (!targetNames.empty()) {
        mesh.extras = tinygltf::Value(
            tinygltf::Value::Object{{"targetNames", tinygltf::Value(std::move(targetNames))}});
    }
    model.meshes.push_back(mesh);

    tinygltf::Skin skin;
    skin.name = skinned.name;
    skin.joints = skinned.joints;
    std::vector<float> inverseBind;
    inverseBind.reserve(skinned.joints.size() * 16);
    for (std::size_t joint = 0; joint < skinned.joints.size(); ++joint) {
        engine::Matrix4 matrix =
            joint < source.bindPoses.size() ? source.bindPoses[joint] : engine::Matrix4(1.0f);
        // M · B · M for the mirror M of x: row 0 and column 0 change sign.
        for (int i = 0; i < 4; ++i) {
            matrix[i][0] = -matrix[i][0];
            matrix[0][i] = -matrix[0][i];
        }
        for (int i = 0; i < 16; ++i) {
            inverseBind.push_back(Finite(matrix[i / 4][i % 4]));
        }
    }
    skin.inverseBindMatrices =
        builder.AddAccessor(inverseBind, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4,
                            static_cast<int>(skinned.joints.size()));
    model.skins.push_back(skin);

    tinygltf::Node node;
    node.name = skinned.name + "#SkinnedMeshRenderer";
    node.mesh = static_cast<int>(model.meshes.size()) - 1;
    node.skin = static_cast<int>(model.skins.size()) - 1;
    node.extras = tinygltf::Value(tinygltf::Value::Object{
        {"tovra", tinygltf::Value(tinygltf::Value::Object{{"role", Text("avatar")}})}});
    model.nodes.push_back(node);
    return static_cast<int>(model.nodes.size()) - 1;
}

// The bytes the animation's keys take (its times, and every channel that changes), so that
// the buffer is made at its size once rather than grown.
std::size_t AnimationBytes(const ReplayTracks& tracks) {
    std::size_t perFrame = sizeof(float);
    for (std::size_t node = 0; node < tracks.Nodes().size(); ++node) {
        const int index = static_cast<int>(node);
        const ReplayChanges changes = tracks.HasVisibilityChanges(index)
                                          ? ReplayChanges{true, true, true, true}
                                          : tracks.Changes(index);
        perFrame += (changes.position ? 3 * sizeof(float) : 0) +
                    (changes.rotation ? 4 * sizeof(std::int16_t) : 0) +
                    (changes.scale ? 3 * sizeof(float) : 0) +
                    (changes.stretch ? sizeof(float) : 0) +
                    4;  // each channel's start, 4-byte aligned
    }
    for (const ReplaySkinnedMesh& skinned : tracks.SkinnedMeshes()) {
        perFrame += static_cast<std::size_t>(skinned.mesh->BlendShapeCount()) * sizeof(float);
    }
    return perFrame * tracks.FrameCount();
}

// Collects what tinygltf writes into one string, made big enough beforehand: the file is
// megabytes, and a growing string stream would copy it each time it doubled.
class StringSink : public std::streambuf {
public:
    explicit StringSink(std::string& text) : text_(text) {}

protected:
    std::streamsize xsputn(const char* data, std::streamsize count) override {
        text_.append(data, static_cast<std::size_t>(count));
        return count;
    }
    int_type overflow(int_type character) override {
        if (!traits_type::eq_int_type(character, traits_type::eof())) {
            text_.push_back(traits_type::to_char_type(character));
        }
        return traits_type::not_eof(character);
    }

private:
    std::string& text_;
};

// The .glb is written by tinygltf from the model with an empty buffer, and put together here
// around the builder's bytes: tinygltf would copy those megabytes twice on the way (into a
// buffer of its own, then into the stream). Only the buffer's length in the JSON differs.

// The JSON chunk of a .glb (without its padding); false when there is none.
bool JsonChunk(const std::string& glb, std::string& json) {
    constexpr std::size_t kJsonStart = 20;
    if (glb.size() < kJsonStart || glb.compare(16, 4, "JSON") != 0) {
        return false;
    }
    std::uint32_t length = 0;
    std::memcpy(&length, glb.data() + 12, sizeof length);
    if (length > glb.size() - kJsonStart) {
        return false;
    }
    json.assign(glb, kJsonStart, length);
    // The chunk is padded to a multiple of 4 bytes with spaces; the JSON ends in a bracket.
    json.erase(json.find_last_not_of(' ') + 1);
    return true;
}

// Puts the buffer's true length into JSON written for an empty one.
bool NameBufferLength(std::string& json, std::size_t length) {
    constexpr std::string_view kEmptyBuffer = R"("buffers":[{"byteLength":0}])";
    const std::size_t at = json.find(kEmptyBuffer);
    if (at == std::string::npos) {
        return false;
    }
    json.replace(at, kEmptyBuffer.size(),
                 fmt::format(R"("buffers":[{{"byteLength":{}}}])", length));
    return true;
}

void AppendWord(std::string& bytes, std::uint32_t word) {
    // Little-endian, as glTF's words are.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((word >> shift) & 0xffu));
    }
}

// The .glb: its header, the JSON chunk and the binary chunk (left out when there are no
// bytes), each padded to a multiple of 4 bytes (with spaces, with zeros), made in the bytes'
// own room.
std::string Glb(const std::string& json, std::string bytes) {
    const std::size_t jsonPadding = (4 - json.size() % 4) % 4;
    const std::size_t bytesPadding = (4 - bytes.size() % 4) % 4;
    const std::size_t jsonChunk = json.size() + jsonPadding;
    const std::size_t bytesChunk = bytes.empty() ? 0 : 8 + bytes.size() + bytesPadding;
    std::string head;
    head.reserve(28 + jsonChunk);
    head += "glTF";
    AppendWord(head, 2);
    AppendWord(head, static_cast<std::uint32_t>(12 + 8 + jsonChunk + bytesChunk));
    AppendWord(head, static_cast<std::uint32_t>(jsonChunk));
    head += "JSON";
    head += json;
    head.append(jsonPadding, ' ');
    if (bytes.empty()) {
        return head;
    }
    AppendWord(head, static_cast<std::uint32_t>(bytes.size() + bytesPadding));
    head.append("BIN\0", 4);
    bytes.append(bytesPadding, '\0');
    bytes.insert(0, head);
    return bytes;
}

tinygltf::Value Extras(const ReplayNode& node) {
    tinygltf::Value::Object tovra;
    if (!node.role.empty()) {
        tovra["role"] = Text(node.role);
    }
    if (!node.detail.empty()) {
        tovra["detail"] = Text(node.detail);
    }
    if (tovra.empty()) {
        return {};
    }
    return tinygltf::Value(tinygltf::Value::Object{{"tovra", tinygltf::Value(tovra)}});
}

}  // namespace

std::string ReplayGltfWriter::Write(const ReplayTracks& tracks, double rate, std::string_view title,
                                    std::string& error) {
    ModelBuilder builder;
    // The meshes come first; a megabyte holds the shapes of a scene, not a worn avatar's body.
    constexpr std::size_t kMeshBytes = 1 << 20;
    // The file's header and JSON (nodes, accessors and channels, tens of kilobytes) go in front
    // of the buffer's bytes in the end, in the same room.
    constexpr std::size_t kHeadBytes = 1 << 18;
    builder.Reserve(AnimationBytes(tracks) + kMeshBytes + kHeadBytes);
    tinygltf::Model& model = builder.Model();
    const std::vector<ReplayNode>& nodes = tracks.Nodes();
    tinygltf::Scene scene;
    scene.name = std::string(title);
    scene.extras = tinygltf::Value(tinygltf::Value::Object{
        {"tovra", tinygltf::Value(tinygltf::Value::Object{
                      {"frames", tinygltf::Value(static_cast<int>(tracks.FrameCount()))},
                      {"rate", tinygltf::Value(rate)}})}});

    for (std::size_t i = 0; i < nodes.size(); ++i) {
        tinygltf::Node node;
        node.name = nodes[i].name;
        node.mesh = builder.Mesh(nodes[i].shape);
        node.extras = Extras(nodes[i]);
        if (tracks.FrameCount() > 0) {
            // The first frame's pose, for viewers that do not play the animation.
            const ReplayPose pose = tracks.Pose(0, static_cast<int>(i));
            node.translation = Doubles(Mirrored(pose.position));
            node.rotation = Doubles(Mirrored(pose.rotation));
            node.scale = Doubles(pose.scale);
            if (node.mesh >= 0 &&
                !model.meshes[static_cast<std::size_t>(node.mesh)].weights.empty()) {
                node.weights = {Finite(pose.stretch)};
            }
        }
        model.nodes.push_back(node);
        if (nodes[i].parent >= 0) {
            model.nodes[static_cast<std::size_t>(nodes[i].parent)].children.push_back(
                static_cast<int>(i));
        } else {
            scene.nodes.push_back(static_cast<int>(i));
        }
    }
    std::vector<int> skinnedNodes;
    for (const ReplaySkinnedMesh& skinned : tracks.SkinnedMeshes()) {
        const int node = AddSkinnedMesh(builder, skinned);
        skinnedNodes.push_back(node);
        if (node >= 0) {
            scene.nodes.push_back(node);
            const int shapes = skinned.mesh->BlendShapeCount();
            if (shapes > 0 && tracks.FrameCount() > 0) {
                const int index = static_cast<int>(skinnedNodes.size()) - 1;
                for (int shape = 0; shape < shapes; ++shape) {
                    model.nodes[static_cast<std::size_t>(node)].weights.push_back(
                        Finite(tracks.ShapeWeight(0, index, shape)));
                }
            }
        }
    }
    model.scenes.push_back(scene);
    model.defaultScene = 0;

    if (tracks.FrameCount() > 0) {
        AnimationBuilder animation(builder, tracks, rate);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            animation.AddNode(static_cast<int>(i), !model.nodes[i].weights.empty());
        }
        for (std::size_t mesh = 0; mesh < skinnedNodes.size(); ++mesh) {
            if (skinnedNodes[mesh] >= 0) {
                animation.AddShapeWeights(skinnedNodes[mesh], static_cast<int>(mesh),
                                          tracks.SkinnedMeshes()[mesh].mesh->BlendShapeCount());
            }
        }
        animation.Finish();
    }

    std::string json;
    tinygltf::TinyGLTF writer;
    std::string withoutBytes;
    StringSink sink(withoutBytes);
    std::ostream stream(&sink);
    if (!writer.WriteGltfSceneToStream(&model, stream, false, true) || !stream ||
        !JsonChunk(withoutBytes, json) || !NameBufferLength(json, builder.Bytes().size())) {
        error = "replay.glb could not be written";
        return {};
    }
    return Glb(json, std::move(builder.Bytes()));
}

}  // namespace sim
