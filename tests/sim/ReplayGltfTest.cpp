// replay.glb read back with tinygltf: the default tour's nodes stand where the trace says at
// several frames, the file is small enough to share, and the tracks keep world poses through a
// change of parent.

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cstring>
#include <sstream>

#include "SimFixture.h"
#include "sim/Bindings.h"
#include "sim/EmbeddedDefault.h"
#include "sim/ReplayGltfWriter.h"
#include "sim/ReplayTracks.h"
#include "sim/Runner.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace {

using simtest::ReadFile;
using simtest::TemporaryFolder;

// Warnings count as failures too, so whatever tinygltf remarks on in a written file shows up in
// each test that loads one. The checks are not fatal because the function has to return a model.
tinygltf::Model Load(const std::string& bytes) {
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    std::string error, warning;
    const bool loaded = loader.LoadBinaryFromMemory(
        &model, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
        static_cast<unsigned int>(bytes.size()));
    EXPECT_TRUE(loaded) << error;
    EXPECT_EQ(warning, "");
    return model;
}

// Component `index` of element `element` of an accessor, as a float (normalised integers
// scaled back).
float Read(const tinygltf::Model& model, int accessorIndex, std::size_t element, int index) {
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(accessorIndex)];
    const tinygltf::BufferView& view =
        model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    const int width = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    // An accessor starts at its own offset inside its view, which has an offset inside the buffer,
    // so both are added.
    const unsigned char* base = model.buffers[static_cast<std::size_t>(view.buffer)].data.data() +
                                view.byteOffset + accessor.byteOffset;
    // Counts in numbers, not bytes, and takes elements as tightly packed: component 1 of element 2
    // in a three-part accessor is number 7. The view's stride is not read.
    const std::size_t at =
        element * static_cast<std::size_t>(width) + static_cast<std::size_t>(index);
    if (accessor.componentType == TINYGLTF_COMPONENT_TYPE_SHORT) {
        std::int16_t value;
        // Copied byte by byte into the value, as the address in the buffer need not be aligned for
        // its type.
        std::memcpy(&value, base + at * 2, 2);
        // 32767 stands for 1. The lowest short, -32768, would come out just below -1 and is held
        // at -1, as glTF asks.
        return std::max(static_cast<float>(value) / 32767.0f, -1.0f);
    }
    // Every component type other than the signed short is read as a 32-bit float, so integer data
    // such as joint indices must not come through here.
    float value;
    std::memcpy(&value, base + at * 4, 4);
    return value;
}

// A node's world matrix at a frame (0 = the first sample), as a glTF viewer composes it.
class Replay {
public:
    // glTF nodes list their children but not their parent, so the way up is worked out once here.
    // The model is held by reference and must outlive this object.
    explicit Replay(const tinygltf::Model& model) : model_(model) {
        for (std::size_t node = 0; node < model.nodes.size(); ++node) {
            for (int child : model.nodes[node].children) {
                parents_[child] = static_cast<int>(node);
            }
        }
    }

    // Gives the first node with the role, or -1. Callers check for -1 before they use the result
    // as an index.
    int ByRole(const std::string& role) const {
        for (std::size_t i = 0; i < model_.nodes.size(); ++i) {
            const tinygltf::Value& extras = model_.nodes[i].extras;
            if (extras.Has("tovra") && extras.Get("tovra").Has("role") &&
                extras.Get("tovra").Get("role").Get<std::string>() == role) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Compares the whole name, which for an object is its path in the scene, with a suffix after
    // "#" for things such as a collider or a ray's hit point.
    int ByName(const std::string& name) const {
        for (std::size_t i = 0; i < model_.nodes.size(); ++i) {
            if (model_.nodes[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Picks the key stored for the frame and does not interpolate, so the frame must be one of the
    // samples. A part without a channel does not move, and the fallback stands for it; it needs
    // three numbers.
    glm::vec3 Channel(int node, const std::string& path, std::size_t frame,
                      const std::vector<double>& fallback) const {
        for (const tinygltf::AnimationChannel& channel : model_.animations.at(0).channels) {
            if (channel.target_node == node && channel.target_path == path) {
                const int output =
                    model_.animations[0].samplers[static_cast<std::size_t>(channel.sampler)].output;
                return {Read(model_, output, frame, 0), Read(model_, output, frame, 1),
                        Read(model_, output, frame, 2)};
            }
        }
        return {fallback[0], fallback[1], fallback[2]};
    }

    glm::quat Rotation(int node, std::size_t frame) const {
        for (const tinygltf::AnimationChannel& channel : model_.animations.at(0).channels) {
            if (channel.target_node == node && channel.target_path == "rotation") {
                const int output =
                    model_.animations[0].samplers[static_cast<std::size_t>(channel.sampler)].output;
                // glTF stores x, y, z, w while glm's constructor takes w first, hence component 3
                // before 0. The numbers may be rounded shorts, so the length is brought back to 1.
                return glm::normalize(
                    glm::quat(Read(model_, output, frame, 3), Read(model_, output, frame, 0),
                              Read(model_, output, frame, 1), Read(model_, output, frame, 2)));
            }
        }
        // No channel: the node's own rotation holds for the whole replay. It too has w last.
        const std::vector<double>& r = model_.nodes[static_cast<std::size_t>(node)].rotation;
        return glm::quat(static_cast<float>(r[3]), static_cast<float>(r[0]),
                         static_cast<float>(r[1]), static_cast<float>(r[2]));
    }

    glm::mat4 World(int node, std::size_t frame) const {
        const tinygltf::Node& data = model_.nodes[static_cast<std::size_t>(node)];
        // Scale is applied first, then rotation, then translation, the order glTF lays down for a
        // node; any other order would move the child nodes.
        const glm::mat4 local =
            glm::translate(glm::mat4(1.0f), Channel(node, "translation", frame, data.translation)) *
            glm::mat4_cast(Rotation(node, frame)) *
            glm::scale(glm::mat4(1.0f), Channel(node, "scale", frame, data.scale));
        const auto parent = parents_.find(node);
        // Climbs to the root by recursion; a node that is no one's child ends it, its local matrix
        // being its world matrix.
        return parent == parents_.end() ? local : World(parent->second, frame) * local;
    }

    // In the engine's frame (glTF's -x is the engine's x).
    glm::vec3 Position(int node, std::size_t frame) const {
        // The last column of the matrix is where the node's origin lands.
        const glm::vec3 position(World(node, frame)[3]);
        return {-position.x, position.y, position.z};
    }

private:
    const tinygltf::Model& model_;
    // From a child's index to its parent's. Root nodes have no entry.
    std::map<int, int> parents_;
};

// The trace as numbers, with row 0 for frame 1. Cells are split at each comma and quotes mean
// nothing, so a cell must not contain a comma.
struct TraceRows {
    std::vector<std::string> header;
    std::vector<std::vector<float>> rows;

    explicit TraceRows(const std::string& csv) {
        std::istringstream in(csv);
        std::string line, cell;
        std::getline(in, line);
        for (std::istringstream cells(line); std::getline(cells, cell, ',');) {
            header.push_back(cell);
        }
        while (std::getline(in, line)) {
            std::vector<float>& row = rows.emplace_back();
            for (std::istringstream cells(line); std::getline(cells, cell, ',');) {
                // strtof, not stof: the trace's directions ease into subnormal floats.
                row.push_back(cell == "true"    ? 1.0f
                              : cell == "false" ? 0.0f
                                                : std::strtof(cell.c_str(), nullptr));
            }
        }
    }

    // Joins three columns into a vector: the prefix "head" reads head_x, head_y and head_z.
    // Finding columns by name keeps the tests independent of their order in the trace.
    glm::vec3 At(std::size_t frame, const std::string& prefix) const {
        auto column = [&](const std::string& name) {
            const auto found = std::find(header.begin(), header.end(), name);
            EXPECT_NE(found, header.end()) << name;
            return rows.at(frame)[static_cast<std::size_t>(found - header.begin())];
        };
        return {column(prefix + "_x"), column(prefix + "_y"), column(prefix + "_z")};
    }
};

TEST(ReplayGltf, TheDefaultToursNodesStandWhereTheTraceSaysAtEveryCheckedFrame) {
    sim::Bindings bindings = sim::DefaultBindings();
    bindings.registerTypes(scenefile::TypeRegistry::Global());
    TemporaryFolder folder;
    sim::RunOptions options;
    options.outputFolder = folder.Path();
    const sim::RunResult result = sim::Runner(bindings).Run(
        sim::RunInputs{std::string(sim::EmbeddedDefault::PlaygroundScene()), "playground.json",
                       std::string(sim::EmbeddedDefault::TourRecording()), "tour.json"},
        options);
    // The files read below exist only after a run that went well, so a failure stops here with its
    // reason.
    ASSERT_TRUE(result.ok) << result.failure;

    const std::string bytes = ReadFile(folder.Path() / "replay.glb");
    EXPECT_LT(bytes.size(), 5u * 1024 * 1024);
    const tinygltf::Model model = Load(bytes);
    ASSERT_EQ(model.animations.size(), 1u);
    const Replay replay(model);
    const TraceRows trace(ReadFile(folder.Path() / "trace.csv"));
    // 5400 frames at 90 a second are the tour's 60 seconds.
    ASSERT_EQ(trace.rows.size(), 5400u);

    // Key k is frame k + 1, at the trace's time.
    const int times = model.animations[0].samplers[0].input;
    EXPECT_EQ(model.accessors[static_cast<std::size_t>(times)].count, 5400u);
    // Key 1214 is frame 1215, and 1215 / 90 = 13.5.
    EXPECT_FLOAT_EQ(Read(model, times, 1214, 0), 13.5f);

    // The start, the teleport (frame 270), the jump (1215), the crouch, the flight, the end.
    const std::pair<const char*, const char*> nodes[] = {
        {"root", "root"}, {"head", "head"}, {"left-hand", "left"}, {"right-hand", "right"}};
    // Indices from 0, each one below its frame number: 269 is the frame of the teleport and 270
    // the one after it.
    for (std::size_t frame : {0u, 269u, 270u, 1214u, 1950u, 2900u, 5399u}) {
        // The role in the file and the prefix in the trace differ for the hands, so each pair
        // names both.
        for (const auto& [role, column] : nodes) {
            SCOPED_TRACE(::testing::Message() << role << " at frame " << frame + 1);
            const int node = replay.ByRole(role);
            ASSERT_GE(node, 0);
            const glm::vec3 expected = trace.At(frame, column);
            const glm::vec3 found = replay.Position(node, frame);
            // A millimetre, as glTF measures in metres. It leaves room for rounding in the stored
            // floats and shorts but not for a node that lags by a frame in motion.
            EXPECT_LT(glm::length(found - expected), 1e-3f)
                << found.x << " " << found.y << " " << found.z;
        }
    }

    // The world and the body are there: colliders, every humanoid bone, the capsule growing.
    EXPECT_GE(replay.ByName("Level/Floor#BoxCollider"), 0);
    int bones = 0;
    for (const tinygltf::Node& node : model.nodes) {
        // Adds 1 for each node marked as a bone. Nodes without the extras are passed over before
        // the role is read.
        bones += node.extras.Has("tovra") &&
                 node.extras.Get("tovra").Get("role").Get<std::string>() == "bone";
    }
    EXPECT_EQ(bones, 52);
    const int body = replay.ByRole("body");
    ASSERT_GE(body, 0);
    // The capsule changes height by a morph target. Just its presence is checked, not its weights
    // over time.
    EXPECT_EQ(
        model.meshes[static_cast<std::size_t>(model.nodes[static_cast<std::size_t>(body)].mesh)]
            .primitives[0]
            .targets.size(),
        1u);

    // At the ray press on the cube (frame 405) the right ray ends on it and the cube is marked.
    const int ray = replay.ByName("Player/Camera Offset/Right Controller/Ray Interactor#hit");
    ASSERT_GE(ray, 0);
    // Index 404 is frame 405. The hit point is allowed a quarter of a metre, far more than the
    // nodes above.
    EXPECT_LT(glm::length(replay.Position(ray, 404) - glm::vec3(0.4f, 1.3f, 9.5f)), 0.25f);
    const int focus = replay.ByName("Ray Cube#focus");
    ASSERT_GE(focus, 0);
    // A marker is always in the file and is shown or hidden by its scale. The fallback of 1 would
    // pass this line without a channel, but not the next one, which wants 0 at a frame when the
    // ray is elsewhere.
    EXPECT_GT(replay.Channel(focus, "scale", 404, {1, 1, 1}).x, 0.5f);
    EXPECT_EQ(replay.Channel(focus, "scale", 200, {1, 1, 1}).x, 0.0f);
    // The panel's buttons show their shell while the ray is on them (the tour presses them).
    const int button = replay.ByName("Calibration Panel/IncreaseHeight Button#focus");
    ASSERT_GE(button, 0);
    int hoveredFrames = 0;
    for (std::size_t frame = 0; frame < 5400; ++frame) {
        // Here the fallback is 0, so a button without a scale channel would count as never hovered
        // and fail the check below.
        hoveredFrames += replay.Channel(button, "scale", frame, {0, 0, 0}).x > 0.5f;
    }
    EXPECT_GT(hoveredFrames, 0);
    // With the line above, this rules out a marker that is always hidden as well as one that is
    // always shown.
    EXPECT_LT(hoveredFrames, 5400);
}

// A vertex of a skinned mesh where a glTF viewer puts it at a frame, in the engine's frame.
glm::vec3 SkinnedVertex(const tinygltf::Model& model, const Replay& replay, int nodeIndex,
                        std::size_t vertex, std::size_t frame) {
    const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(nodeIndex)];
    const tinygltf::Skin& skin = model.skins[static_cast<std::size_t>(node.skin)];
    const tinygltf::Primitive& primitive =
        model.meshes[static_cast<std::size_t>(node.mesh)].primitives[0];
    const int joints = primitive.attributes.at("JOINTS_0");
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(joints)];
    const tinygltf::BufferView& view =
        model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    // The vertex in the pose the mesh was bound in. The fourth number is 1 so that the matrices'
    // translations apply to it.
    const glm::vec4 position(Read(model, primitive.attributes.at("POSITION"), vertex, 0),
                             Read(model, primitive.attributes.at("POSITION"), vertex, 1),
                             Read(model, primitive.attributes.at("POSITION"), vertex, 2), 1.0f);
    glm::vec3 placed(0.0f);
    // A vertex follows up to four joints; the results are added up by weight.
    for (int slot = 0; slot < 4; ++slot) {
        // Joint indices are read directly as 16-bit integers, since Read would take them for
        // floats. Slot 1 of vertex 3 is number 3 * 4 + 1 = 13 and lies at byte 26.
        std::uint16_t joint;
        std::memcpy(&joint,
                    model.buffers[0].data.data() + view.byteOffset + accessor.byteOffset +
                        (vertex * 4 + static_cast<std::size_t>(slot)) * 2,
                    2);
        const float weight = Read(model, primitive.attributes.at("WEIGHTS_0"), vertex, slot);
        glm::mat4 inverseBind;
        for (int i = 0; i < 16; ++i) {
            // Both glTF and glm store matrices by column: number 13 goes to column 3, row 1, the y
            // of the translation.
            inverseBind[i / 4][i % 4] = Read(model, skin.inverseBindMatrices, joint, i);
        }
        // The inverse bind matrix takes the vertex into the joint's own space, and the joint's
        // world matrix puts it where the joint is at this frame. The index counts in the skin's
        // list of joints, not in the model's nodes. The mesh node's own transform plays no part,
        // as glTF prescribes for skinned meshes.
        placed +=
            weight * glm::vec3(replay.World(skin.joints[joint], frame) * inverseBind * position);
    }
    // Back to the engine's frame by turning x round, as in Replay::Position, so it can be compared
    // with the trace.
    return {-placed.x, placed.y, placed.z};
}

TEST(ReplayGltf, AWornAvatarsSkinnedMeshesMoveWithItsBones) {
    sim::Bindings bindings = sim::DefaultBindings();
    bindings.registerTypes(scenefile::TypeRegistry::Global());
    TemporaryFolder folder;
    sim::RunOptions options;
    options.outputFolder = folder.Path();
    // The one difference from the run in the test above: the same scene and recording, with an
    // avatar worn.
    options.avatarFile = std::string(TOVRA_TEST_AVATAR_DIR) + "/tovra-avatar.vrm";
    const sim::RunResult result = sim::Runner(bindings).Run(
        sim::RunInputs{std::string(sim::EmbeddedDefault::PlaygroundScene()), "playground.json",
                       std::string(sim::EmbeddedDefault::TourRecording()), "tour.json"},
        options);
    ASSERT_TRUE(result.ok) << result.failure;
    const tinygltf::Model model = Load(ReadFile(folder.Path() / "replay.glb"));
    const Replay replay(model);
    const TraceRows trace(ReadFile(folder.Path() / "trace.csv"));

    const int body = replay.ByName("Player/Mannequin/Model/Armature/Body#SkinnedMeshRenderer");
    const int face = replay.ByName("Player/Mannequin/Model/Armature/Face#SkinnedMeshRenderer");
    ASSERT_GE(body, 0);
    ASSERT_GE(face, 0);
    // ByRole gives the first match, so this also says that no other avatar node comes before the
    // body.
    EXPECT_EQ(replay.ByRole("avatar"), body);
    const tinygltf::Mesh& faceMesh =
        model.meshes[static_cast<std::size_t>(model.nodes[static_cast<std::size_t>(face)].mesh)];
    ASSERT_EQ(faceMesh.primitives[0].targets.size(), 3u);
    // The names belong to the targets by position: name 0 is that of target 0.
    EXPECT_EQ(faceMesh.extras.Get("targetNames").Get(0).Get<std::string>(), "Blink");

    // The face stays on the head and the soles on the floor, standing, at the jump's top and
    // in the crouch.
    const std::size_t faceVertices =
        model.accessors[static_cast<std::size_t>(faceMesh.primitives[0].attributes.at("POSITION"))]
            .count;
    for (std::size_t frame : {200u, 1214u, 1950u}) {
        SCOPED_TRACE(::testing::Message() << "frame " << frame + 1);
        const glm::vec3 head = trace.At(frame, "head");
        for (std::size_t vertex = 0; vertex < faceVertices; ++vertex) {
            // Each vertex is checked, so a single one bound to a wrong joint and left behind would
            // show. The distance is that of a face around the head's centre, not an error margin.
            EXPECT_LT(glm::length(SkinnedVertex(model, replay, face, vertex, frame) - head), 0.2f);
        }
    }
    const std::size_t bodyVertices =
        model
            .accessors[static_cast<std::size_t>(
                model
                    .meshes[static_cast<std::size_t>(
                        model.nodes[static_cast<std::size_t>(body)].mesh)]
                    .primitives[0]
                    .attributes.at("POSITION"))]
            .count;
    // Starts above any vertex of the body, so the first one replaces it.
    float lowest = 1e9f;
    for (std::size_t vertex = 0; vertex < bodyVertices; ++vertex) {
        lowest = std::min(lowest, SkinnedVertex(model, replay, body, vertex, 200).y);
    }
    // Index 200 is a standing frame, so the lowest vertex is a sole and must be within 3 cm of the
    // floor at height 0.
    EXPECT_NEAR(lowest, 0.0f, 0.03f) << "the soles on the floor";
}

TEST(ReplayTracks, KeepsTheWorldPoseOfAnObjectThatChangesParentAndHidesOneThatIsGone) {
    engine::Scene scene;
    engine::Transform& first = scene.CreateObject("First").GetTransform();
    engine::Transform& second = scene.CreateObject("Second").GetTransform();
    second.SetPosition({5, 0, 0});
    // The second parent is both moved and turned, so the object's local pose must change for it to
    // stay in place. A track that kept the old local values would jump.
    second.SetRotation(engine::maths::Euler({0, 90, 0}));
    engine::GameObject& moving = scene.CreateObject("Moving", &first);
    moving.GetTransform().SetPosition({1, 2, 3});
    engine::GameObject& doomed = scene.CreateObject("Doomed");

    sim::ReplayTracks tracks;
    // The index returned counts in the track's nodes and, as the checks below rely on, in the
    // written file's nodes too.
    const int node = tracks.AddObject(scene, moving.GetTransform());
    const int gone = tracks.AddObject(scene, doomed.GetTransform());
    EXPECT_EQ(tracks.Nodes()[static_cast<std::size_t>(node)].name, "First/Moving");
    // Objects are added first, then the tracks are started with the number of samples, then each
    // call to Sample stores one frame.
    tracks.Start(4);
    tracks.Sample();
    // Falls between samples 0 and 1; the object below is destroyed between samples 1 and 2.
    moving.GetTransform().SetParent(&second);
    tracks.Sample();
    scene.DestroyImmediate(doomed);
    tracks.Sample();
    // A frame in which the hierarchy stays as it was.
    tracks.Sample();

    std::string error;
    const tinygltf::Model model = Load(sim::ReplayGltfWriter::Write(tracks, 90, "test", error));
    const Replay replay(model);
    for (std::size_t frame = 0; frame < 4; ++frame) {
        const glm::vec3 position = replay.Position(node, frame);
        // The same point at every frame, though it is composed through different parents in the
        // scene.
        EXPECT_LT(glm::length(position - glm::vec3(1, 2, 3)), 1e-4f) << frame;
    }
    // Sample 1 is the last with the object alive. From then on a scale of 0 hides it, also in
    // sample 3, where nothing changed. Without a scale channel the fallback of 1 would fail the
    // next two lines.
    EXPECT_EQ(replay.Channel(gone, "scale", 1, {1, 1, 1}), glm::vec3(1.0f));
    EXPECT_EQ(replay.Channel(gone, "scale", 2, {1, 1, 1}), glm::vec3(0.0f));
    EXPECT_EQ(replay.Channel(gone, "scale", 3, {1, 1, 1}), glm::vec3(0.0f));
}

TEST(ReplayTracks, WritesChannelsOnlyForThePartsThatMoveEachHeldAtItsFirstValueUntilItDoes) {
    engine::Scene scene;
    engine::GameObject& object = scene.CreateObject("Object");
    engine::Transform& transform = object.GetTransform();
    transform.SetLocalPosition({1, 2, 0});
    sim::ReplayTracks tracks;
    const int node = tracks.AddObject(scene, transform);
    tracks.Start(4);
    tracks.Sample();
    // Other bits, the same number: not a move.
    transform.SetLocalPosition({1, 2, -0.0f});
    // Negative zero equals zero as a number but not in its bits, so a comparison of bytes would
    // take this for a move and write a channel for it.
    tracks.Sample();
    // The rotation changes from sample 2 on, and the scale from sample 3 on, so each channel must
    // start at a frame of its own.
    transform.SetLocalRotation(engine::maths::Euler({0, 90, 0}));
    tracks.Sample();
    transform.SetLocalScale({2, 2, 2});
    tracks.Sample();

    std::string error;
    const tinygltf::Model model = Load(sim::ReplayGltfWriter::Write(tracks, 90, "test", error));
    std::vector<std::string> paths;
    for (const tinygltf::AnimationChannel& channel : model.animations.at(0).channels) {
        if (channel.target_node == node) {
            paths.push_back(channel.target_path);
        }
    }
    // No translation, as the position never changed in value. The order is that of the channels in
    // the file.
    EXPECT_EQ(paths, (std::vector<std::string>{"rotation", "scale"}));
    const Replay replay(model);
    // w is the cosine of half the angle: 1 when not turned, and the square root of one half after
    // 90 degrees. The absolute value allows for a quaternion stored with the opposite sign.
    EXPECT_NEAR(std::abs(replay.Rotation(node, 0).w), 1.0f, 1e-4f);
    EXPECT_NEAR(std::abs(replay.Rotation(node, 1).w), 1.0f, 1e-4f);
    EXPECT_NEAR(std::abs(replay.Rotation(node, 2).w), std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(std::abs(replay.Rotation(node, 3).w), std::sqrt(0.5f), 1e-4f);
    for (std::size_t frame = 0; frame < 4; ++frame) {
        // The channel covers all four samples although the scale changed only at the last, so the
        // first three keys must hold the starting 1. The fallback of 0 matches neither value, so a
        // missing channel fails.
        EXPECT_EQ(replay.Channel(node, "scale", frame, {0, 0, 0}),
                  glm::vec3(frame < 3 ? 1.0f : 2.0f))
            << frame;
    }
}

}  // namespace
