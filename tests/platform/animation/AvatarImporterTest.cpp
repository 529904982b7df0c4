/*
 * Checks model import against avatars whose bones, names and shapes a builder describes, so
 * expected values come from there and not from the importer. Good models are imported into a fresh
 * scene and examined for rest pose, notes, blend shapes and skinning. Bad ones are made by editing
 * a good file's JSON or bytes just before import, and must give an error with the right place and
 * text while the scene stays empty. Errors are mostly compared by how they begin, so their endings
 * can change freely.
 */
#include "tovra/platform/animation/AvatarImporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "scenes/TestAvatarBuilder.h"
#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/animation/RiggingConventions.h"
#include "tovra/platform/animation/SkinnedMeshRenderer.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"

namespace animation {
namespace {

using avatars::TestAvatar;
using avatars::TestAvatarBuilder;
using engine::Vector3;
namespace fs = std::filesystem;

// The build defines the directory as a string literal; one test also passes it alone, as a path
// that is no file.
std::string AvatarPath(const std::string& file) {
    return std::string(TOVRA_TEST_AVATAR_DIR) + "/" + file;
}

// Passes a bone map only for an avatar that names one. Otherwise the option keeps its default and
// the importer has to find the bones by itself.
AvatarImport Import(engine::Scene& scene, const TestAvatar& avatar) {
    AvatarImportOptions options;
    if (!avatar.boneMapFile.empty()) {
        options.boneMapFile = AvatarPath(avatar.boneMapFile);
    }
    return AvatarImporter::ImportFile(scene, AvatarPath(avatar.file), options);
}

// Leaves out the avatars that lack bones on purpose, since these must fail to import. The pointers
// refer to elements of the builder's list, which therefore has to outlive them.
std::vector<const TestAvatar*> Wearable() {
    std::vector<const TestAvatar*> avatars;
    for (const TestAvatar& avatar : TestAvatarBuilder::All()) {
        if (avatar.leftOut.empty()) {
            avatars.push_back(&avatar);
        }
    }
    return avatars;
}

// Gives the first renderer whose mesh has this name, or null, which callers have to check before
// use.
SkinnedMeshRenderer* RendererOf(const AvatarImport& import, const std::string& mesh) {
    for (SkinnedMeshRenderer* renderer : import.renderers) {
        if (renderer->SharedMesh()->name == mesh) {
            return renderer;
        }
    }
    return nullptr;
}

TEST(AvatarImporter, EveryFormMapsEachBoneToItsNodeAndStandsItInTheRigsRestPose) {
    // The expected pose is the same for each avatar, so differences in units, facing and arm pose
    // between the files must be gone after import.
    for (const TestAvatar* avatar : Wearable()) {
        SCOPED_TRACE(avatar->file);
        engine::Scene scene;
        AvatarImport import = Import(scene, *avatar);
        ASSERT_TRUE(import.Ok()) << import.error.ToString();
        for (int i = 0; i < kHumanBoneCount; ++i) {
            const auto bone = static_cast<HumanBodyBones>(i);
            SCOPED_TRACE(engine::EnumName(bone));
            engine::Transform* transform = import.model->GetBoneTransform(bone);
            const std::string node = TestAvatarBuilder::NodeName(*avatar, bone);
            // An empty name would mean the builder has no node for this bone, and the name
            // comparison below would prove nothing.
            ASSERT_FALSE(node.empty());
            ASSERT_NE(transform, nullptr);
            EXPECT_EQ(transform->GetGameObject().Name(), node);
            // T-pose, metres, facing +z, soles on y = 0: whatever the file's pose and units.
            EXPECT_LT(glm::distance(transform->Position(), TestAvatarBuilder::RestPosition(bone)),
                      1e-3f);
            // The absolute dot product with the identity is the cosine of half the angle, whatever
            // the quaternion's sign. The limit of 1 - 1e-6 lets through about 0.16 degrees.
            EXPECT_GT(std::abs(glm::dot(transform->Rotation(), engine::maths::Identity())),
                      1.0f - 1e-6f)
                << "bones rest unrotated";
        }
        EXPECT_NEAR(import.eyeHeight, TestAvatarBuilder::kEyeHeight, 1e-3f);
        // The eyes lie 0.08 m above the head bone and 0.075 m in front of it.
        EXPECT_LT(glm::distance(import.eyeOffsetFromHead, Vector3(0.0f, 0.08f, 0.075f)), 1e-3f);
    }
}

TEST(AvatarImporter, SaysWhereTheBoneMapCameFromAndWhatItChanged) {
    struct Case {
        const char* file;
        const char* source;
        std::vector<std::string> notes;
    };
    // Each file needs a different set of corrections. The VRM 1.0 file needs none, so its only
    // note is the eye measurement.
    const Case cases[] = {
        {"tovra-avatar.glb",
         "the node names of the Mixamo convention",
         {"gave every bone its rest pose without rotation or scale, and bound the meshes to it",
          "measured its eyes 1.600 m above its soles, from its eye bones"}},
        {"tovra-avatar.gltf",
         "the node names of the Blender metarig and Rigify convention",
         {"scaled it from centimetres to metres",
          "brought its arms level, the left by 45° and the right by 45°, so that it rests in a "
          "T-pose",
          "gave every bone its rest pose without rotation or scale, and bound the meshes to it",
          "measured its eyes 1.600 m above its soles, from its eye bones"}},
        {"tovra-avatar.vrm",
         "the VRM 1.0 humanoid",
         {"measured its eyes 1.600 m above its soles, from the file's VRM viewpoint"}},
        {"tovra-avatar-vrm0.vrm",
         "the VRM 0.x humanoid",
         {"turned it 180° about the vertical to face +z",
          "gave every bone its rest pose without rotation or scale, and bound the meshes to it",
          "measured its eyes 1.600 m above its soles, from the file's VRM viewpoint"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        engine::Scene scene;
        // Find gives a pointer that is used unchecked here, so the names in the table must be ones
        // the builder knows.
        AvatarImport import = Import(scene, *TestAvatarBuilder::Find(test.file));
        ASSERT_TRUE(import.Ok()) << import.error.ToString();
        EXPECT_EQ(import.boneMapSource, test.source);
        // The whole list is compared, so an additional note or a changed order fails as well.
        EXPECT_EQ(import.notes, test.notes);
    }
}

// Reads the whole file unformatted; the empty second iterator marks the end of the stream. A file
// that cannot be opened gives an empty vector and no error, so callers check the size.
std::vector<unsigned char> Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Writes the value with its lowest byte first, as binary glTF stores its numbers. A value of 1 at
// offset 4 puts 1, 0, 0, 0 into bytes 4 to 7. The vector is not grown, so all four bytes must
// exist already.
void PutU32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// A test avatar's binary file with its JSON chunk changed by `edit`.
std::vector<unsigned char> WithJsonChanged(const std::string& file,
                                           const std::function<void(nlohmann::json&)>& edit) {
    std::vector<unsigned char> bytes = Bytes(AvatarPath(file));
    constexpr std::size_t kJsonStart = 20;  // after the header and the chunk's length and type
    std::size_t jsonLength = 0;
    // The JSON chunk's length stands in bytes 12 to 15, lowest byte first. The bound on i keeps a
    // very short file from being read past its end.
    for (std::size_t i = 0; i < 4 && 12 + i < bytes.size(); ++i) {
        jsonLength |= std::size_t{bytes[12 + i]} << (8 * i);
    }
    if (bytes.size() < kJsonStart + jsonLength) {
        // A fatal assertion cannot be used in a function that returns a value, so this marks the
        // test as failed and hands the bytes back unchanged.
        ADD_FAILURE() << file << " is not a binary glTF";
        return bytes;
    }
    const auto jsonBegin = bytes.begin() + static_cast<std::ptrdiff_t>(kJsonStart);
    const auto jsonEnd = jsonBegin + static_cast<std::ptrdiff_t>(jsonLength);
    nlohmann::json document = nlohmann::json::parse(jsonBegin, jsonEnd);
    edit(document);
    std::string json = document.dump();
    // Spaces after the document are valid JSON, so they can fill the chunk. A text of 101 bytes
    // becomes (101 + 3) / 4 * 4 = 104, and one of 100 stays at 100.
    json.resize((json.size() + 3) / 4 * 4, ' ');  // chunks keep to 4-byte boundaries
    // Puts the new text where the old one stood, so the chunks behind it move but keep their
    // content. The two JSON iterators are invalid afterwards.
    bytes.insert(bytes.erase(jsonBegin, jsonEnd), json.begin(), json.end());
    // Both lengths are rewritten after the splice because they depend on the new sizes: the
    // chunk's at byte 12, the whole file's at byte 8. Otherwise the importer would refuse the
    // container before it looked at the bones.
    PutU32(bytes, 12, static_cast<std::uint32_t>(json.size()));
    PutU32(bytes, 8, static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

TEST(AvatarImporter, RefusesAModelWithoutTheRequiredBonesNamingEachMissingOne) {
    struct Case {
        const char* file;
        std::function<void(nlohmann::json&)> edit;
        const char* source;
        const char* missing;
    };
    // The first model lacks its bones already and is left unedited. The other two are complete,
    // and the edits take entries out of their humanoid maps, so the nodes stay while the mapping
    // goes.
    const Case cases[] = {
        {"tovra-avatar-incomplete.glb", [](nlohmann::json&) {},
         "the node names of the Mixamo convention", "LeftHand, RightFoot"},
        {"tovra-avatar.vrm",
         [](nlohmann::json& d) {
             auto& bones = d["extensions"]["VRMC_vrm"]["humanoid"]["humanBones"];
             for (const char* bone : {"spine", "leftHand", "rightFoot"}) {
                 // Checks that the entry was there to remove. The assertion leaves only this
                 // lambda, but the test is still marked as failed.
                 ASSERT_EQ(bones.erase(bone), 1u) << bone;
             }
         },
         "the VRM 1.0 humanoid", "Spine, LeftHand, RightFoot"},
        {"tovra-avatar-vrm0.vrm",
         [](nlohmann::json& d) {
             auto& bones = d["extensions"]["VRM"]["humanoid"]["humanBones"];
             const std::size_t before = bones.size();
             // This older map is an array of entries that carry their bone name, so removal goes
             // by searching and not by key.
             bones.erase(std::remove_if(bones.begin(), bones.end(),
                                        [](const nlohmann::json& entry) {
                                            return entry["bone"] == "hips" ||
                                                   entry["bone"] == "rightLowerArm";
                                        }),
                         bones.end());
             // Both entries must have been found, or the missing bones in the error would have
             // another cause.
             ASSERT_EQ(bones.size(), before - 2);
         },
         "the VRM 0.x humanoid", "Hips, RightLowerArm"},
    };
    // One scene serves all the cases, so an object left behind by one failed import would also
    // show up in the next count.
    engine::Scene scene;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        AvatarImport import =
            AvatarImporter::ImportBytes(scene, WithJsonChanged(test.file, test.edit), test.file);
        EXPECT_FALSE(import.Ok());
        EXPECT_EQ(import.error.ToString(),
                  std::string(test.file) + ": is not a humanoid this player can wear: going by " +
                      test.source + ", no node plays " + test.missing +
                      " (every humanoid needs Hips, Spine, Head, LeftUpperArm, LeftLowerArm, "
                      "LeftHand, RightUpperArm, RightLowerArm, RightHand, LeftUpperLeg, "
                      "LeftLowerLeg, LeftFoot, RightUpperLeg, RightLowerLeg, RightFoot); a bone "
                      "map file can name them");
        EXPECT_EQ(scene.ObjectCount(), 0u);
    }

    // Without its bone map file, the unconventionally named model names none of them.
    TestAvatar custom = *TestAvatarBuilder::Find("tovra-avatar-custom.glb");
    // Works on a copy, so the builder's own record keeps its map file. With the name cleared,
    // Import sets no map option.
    custom.boneMapFile.clear();
    AvatarImport import = Import(scene, custom);
    EXPECT_FALSE(import.Ok());
    // Only the opening of the list of missing bones is looked for, anywhere in the message.
    EXPECT_NE(import.error.message.find("going by the node names (no rigging convention "
                                        "matched), no node plays Hips, Spine, Head,"),
              std::string::npos)
        << import.error.message;
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(AvatarImporter, BlendShapesAreNamedAndMoveTheirVerticesByName) {
    for (const TestAvatar* avatar : Wearable()) {
        SCOPED_TRACE(avatar->file);
        engine::Scene scene;
        AvatarImport import = Import(scene, *avatar);
        ASSERT_TRUE(import.Ok()) << import.error.ToString();
        SkinnedMeshRenderer* face = RendererOf(import, "Face");
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->SharedMesh()->blendShapes, TestAvatarBuilder::BlendShapeNames());
        std::vector<Vector3> still;
        // The baseline is baked with no shape set by the test. The later differences are taken
        // against it, so the shapes' effect stands alone.
        face->BakeMesh(still);
        for (const std::string& shape : TestAvatarBuilder::BlendShapeNames()) {
            SCOPED_TRACE(shape);
            std::vector<Vector3> rest;
            std::vector<Vector3> offsets;
            TestAvatarBuilder::BlendShapeVertices(shape, rest, offsets);
            const int index = face->SharedMesh()->GetBlendShapeIndex(shape);
            ASSERT_GE(index, 0);
            // Half weight shows that the offsets are scaled and not just switched on: an offset of
            // 0.02 must move its vertex by 0.01.
            face->SetBlendShapeWeight(index, 0.5f);
            std::vector<Vector3> moved;
            face->BakeMesh(moved);
            // Back to zero before the next shape, since shapes left on would add up and spoil its
            // differences.
            face->SetBlendShapeWeight(index, 0.0f);
            std::size_t movedCount = 0;
            for (std::size_t v = 0; v < still.size(); ++v) {
                const Vector3 delta = moved[v] - still[v];
                if (glm::length(delta) < 1e-6f) {
                    continue;
                }
                ++movedCount;
                // The importer may order vertices differently from the builder, so a moved vertex
                // is matched by its resting position, within 0.1 mm.
                auto match = std::find_if(rest.begin(), rest.end(), [&](const Vector3& point) {
                    return glm::distance(point, still[v]) < 1e-4f;
                });
                ASSERT_NE(match, rest.end()) << "a vertex the shape does not move moved";
                // The two builder lists run in parallel, so the position of the match in rest
                // picks its offset.
                const Vector3 expected = 0.5f * offsets[std::size_t(match - rest.begin())];
                EXPECT_LT(glm::distance(delta, expected), 1e-5f);
            }
            // The loop above catches vertices that move wrongly; this count catches ones that
            // should have moved and did not.
            EXPECT_EQ(movedCount, rest.size());
        }
    }
}

TEST(AvatarImporter, TheSkinCarriesTheMeshWithTheBones) {
    engine::Scene scene;
    AvatarImport import = Import(scene, *TestAvatarBuilder::Find("tovra-avatar-a-pose.glb"));
    ASSERT_TRUE(import.Ok()) << import.error.ToString();
    SkinnedMeshRenderer* body = RendererOf(import, "Body");
    ASSERT_NE(body, nullptr);
    std::vector<Vector3> baked;
    body->BakeMesh(baked);
    ASSERT_EQ(baked.size(), body->SharedMesh()->vertices.size());
    for (std::size_t v = 0; v < baked.size(); ++v) {
        // With the bones at rest the skinning must cancel out, which also shows that the rest pose
        // and the mesh were brought to the same pose. An error here would make the bent arm below
        // meaningless.
        ASSERT_LT(glm::distance(baked[v], body->SharedMesh()->vertices[v]), 1e-5f)
            << "at rest the skin gives the bind pose";
    }
    // The hand's box, level with the arm at rest, goes where the elbow bends the hand.
    engine::Transform& elbow = *import.model->GetBoneTransform(HumanBodyBones::LeftLowerArm);
    engine::Transform& hand = *import.model->GetBoneTransform(HumanBodyBones::LeftHand);
    std::vector<std::size_t> handBox;
    for (std::size_t v = 0; v < baked.size(); ++v) {
        // In the T-pose the left arm points along -x, so a limit on x alone picks out the hand.
        // The indices are taken before the elbow turns, because afterwards x no longer tells the
        // hand apart.
        if (baked[v].x < -0.705f) {
            handBox.push_back(v);
        }
    }
    ASSERT_FALSE(handBox.empty());
    // A quarter turn about the vertical swings the forearm from -x to +z.
    elbow.SetRotation(engine::maths::AngleAxis(90.0f, engine::maths::kUp));
    import.model->GetTransform().SetPosition({1.0f, 0.0f, 2.0f});
    // Baked again after both the elbow and the whole model have moved, so the vertices have to
    // follow the bone chain and the model's new place together.
    body->BakeMesh(baked);
    for (std::size_t v : handBox) {
        // The vertices lie around the hand bone and not on it, so the limit leaves room for the
        // size of the box.
        EXPECT_LT(glm::distance(baked[v], hand.Position()), 0.12f);
    }
    // The model now stands at z = 2, so this asks for a hand more than 0.2 m in front of it.
    EXPECT_GT(hand.Position().z, 2.2f) << "the hand swung forward";
}

TEST(AvatarImporter, ConventionsNameTheirBonesWhateverTheNamespaceCaseOrSeparators) {
    struct Case {
        const char* convention;
        const char* node;
        HumanBodyBones bone;
    };
    // The rows mix what real rigs vary: a namespace before a colon, separators, side letters at
    // either end, and numbers that stand for a joint, such as "spine.006" for the head.
    const Case cases[] = {
        {"Mixamo", "mixamorig1:LeftForeArm", HumanBodyBones::LeftLowerArm},
        {"Mixamo", "Character:RightHandPinky2", HumanBodyBones::RightLittleIntermediate},
        {"Blender metarig and Rigify", "DEF-upper_arm.L", HumanBodyBones::LeftUpperArm},
        {"Blender metarig and Rigify", "spine.006", HumanBodyBones::Head},
        {"VRoid", "J_Bip_R_UpperLeg", HumanBodyBones::RightUpperLeg},
        {"Unreal mannequin", "upperarm_r", HumanBodyBones::RightUpperArm},
        {"Unreal mannequin", "ball_l", HumanBodyBones::LeftToes},
        {"3ds Max biped", "Bip001 L Forearm", HumanBodyBones::LeftLowerArm},
        {"3ds Max biped", "Bip01 R Finger01", HumanBodyBones::RightThumbIntermediate},
        {"Humanoid bone names", "left_upper_arm", HumanBodyBones::LeftUpperArm},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.node);
        // The begin and end come from separate calls, so All() has to give the same list each
        // time.
        auto convention = std::find_if(
            RiggingConventions::All().begin(), RiggingConventions::All().end(),
            [&](const RiggingConvention& entry) { return entry.name == test.convention; });
        ASSERT_NE(convention, RiggingConventions::All().end());
        // BoneOf is given the name in its normalised form, so the raw node name goes through
        // Normalise first.
        EXPECT_EQ(RiggingConventions::BoneOf(*convention, RiggingConventions::Normalise(test.node)),
                  test.bone);
    }
}

// A copy of the test .gltf (and its .bin) in a folder of its own, changed by the test.
class BrokenGltf {
public:
    // The process id and the case name keep runs side by side from sharing a folder, and anything
    // an earlier run left under the same name is cleared first. The .bin is copied beside the
    // model because the .gltf refers to it by a relative name.
    explicit BrokenGltf(const std::string& name)
        : folder_(fs::temp_directory_path() /
                  ("tovra-broken-" + std::to_string(::getpid()) + "-" + name)) {
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "model");
        fs::copy_file(AvatarPath("tovra-avatar.bin"), folder_ / "model" / "tovra-avatar.bin");
        std::ifstream file(AvatarPath("tovra-avatar.gltf"));
        document = nlohmann::json::parse(file);
    }
    // Deletes the files too, so a path from Write is good only while this object lives.
    ~BrokenGltf() { fs::remove_all(folder_); }

    // Saves the document as the test has changed it, or the given text if that is not empty. The
    // stream is a temporary and closes at the end of its statement, so the file is complete before
    // the path is returned.
    std::string Write(const std::string& text = {}) const {
        const fs::path path = folder_ / "model" / "broken.gltf";
        std::ofstream(path) << (text.empty() ? document.dump() : text);
        return path.string();
    }
    fs::path Folder() const { return folder_; }

    nlohmann::json document;

private:
    fs::path folder_;
};

// Gives the index of the first node with this name, or -1. A node without a name counts as having
// an empty one and does not throw.
int NodeNamed(const nlohmann::json& document, const std::string& name) {
    for (std::size_t i = 0; i < document["nodes"].size(); ++i) {
        if (document["nodes"][i].value("name", "") == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TEST(AvatarImporter, BrokenOrHostileFilesAreRefusedSayingWhereAndWhat) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> breakIt;
        const char* pointer;
        const char* message;  // the start of the message
    };
    // Each edit breaks one thing in an otherwise good model, so the pointer shows which check
    // refused it. The first appends a fourth child to node 1, which is why its pointer ends in
    // children/3.
    const Case cases[] = {
        {"child-out-of-range", [](nlohmann::json& d) { d["nodes"][1]["children"].push_back(999); },
         "/nodes/1/children/3", "names node 999, but the file has 57 nodes"},
        {"two-parents", [](nlohmann::json& d) { d["nodes"][2]["children"].push_back(1); },
         "/nodes/2/children/1", "node 1 already has the parent 0"},
        {"scene-root-is-a-child", [](nlohmann::json& d) { d["nodes"][5]["children"].push_back(0); },
         "/scenes/0/nodes/0", "node 0 is a root of the scene and a child of node 5"},
        {"nested-too-deep",
         [](nlohmann::json& d) {
             // Hangs a chain of 300 nodes below node 0. The file has 57 nodes, so the first link
             // is node 57. Counting node 0 as level 1, node 57 is at level 2 and node 312 at level
             // 257, the first one too deep.
             int parent = 0;
             for (int i = 0; i < 300; ++i) {
                 d["nodes"].push_back({{"name", "link"}});
                 // Read after the push, when the new node is the last one.
                 const int node = static_cast<int>(d["nodes"].size()) - 1;
                 // A fresh link has no children yet; appending to the missing key creates the
                 // array.
                 d["nodes"][static_cast<std::size_t>(parent)]["children"].push_back(node);
                 parent = node;
             }
         },
         "/nodes/312", "lies deeper than 256 levels in the node hierarchy"},
        {"huge-translation", [](nlohmann::json& d) { d["nodes"][3]["translation"][0] = 1e35; },
         "/nodes/3/translation", "holds a number that is not finite or is out of range"},
        {"a-giant",
         [](nlohmann::json& d) {
             d["nodes"][0]["scale"] = {1e20, 1e20, 1e20};
         },
         "/nodes/6",
         "has its eyes 1.6000002e+19 m above its soles; a humanoid from 0.01 m to 100 m"},
        {"a-speck",
         [](nlohmann::json& d) {
             // The opposite end from the giant: the eye height comes out near 0.00016 m, below the
             // 0.01 m that the giant's message gives as the smallest.
             d["nodes"][0]["scale"] = {1e-6, 1e-6, 1e-6};
         },
         "/nodes/6", "has its eyes 0.00016000004 m above its soles"},
        {"zero-rotation",
         [](nlohmann::json& d) {
             // Four zeros have length 0 and cannot be normalised into a rotation.
             d["nodes"][3]["rotation"] = {0, 0, 0, 0};
         },
         "/nodes/3/rotation", "is not a rotation (its length is 0)"},
        {"accessor-past-its-view", [](nlohmann::json& d) { d["accessors"][1]["count"] = 100000; },
         "/accessors/1",
         "100000 elements from byte 0 need 1200000 bytes, but the buffer view "
         "has 6336"},
        {"view-past-its-buffer",
         [](nlohmann::json& d) { d["bufferViews"][1]["byteLength"] = 1 << 24; }, "/bufferViews/1",
         "bytes 3456 to 16780672 lie outside its buffer of 31340 bytes"},
        {"index-of-a-missing-accessor",
         [](nlohmann::json& d) { d["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 77; },
         "/meshes/0/primitives/0/attributes/POSITION",
         "POSITION names accessor 77, but the file has"},
        {"positions-as-integers",
         [](nlohmann::json& d) { d["accessors"][1]["componentType"] = 5125; },
         "/accessors/1/componentType", "POSITION cannot be read from components of type 5125"},
        {"a-joint-outside-the-scene",
         [](nlohmann::json& d) {
             // The new node is no child and no scene root, so its index is valid but the model's
             // scene does not reach it. It becomes node 57, behind the 57 that were there.
             d["nodes"].push_back({{"name", "stray"}});
             d["skins"][0]["joints"][3] = d["nodes"].size() - 1;
         },
         "/skins/0/joints/3", "names node 57, which is not part of the model's scene"},
        {"buffer-outside-the-folder",
         [](nlohmann::json& d) { d["buffers"][0]["uri"] = "../../../../../../etc/hostname"; },
         "/buffers",
         "a buffer names the file '../../../../../../etc/hostname', which lies "
         "outside the model's folder"},
        {"buffer-missing", [](nlohmann::json& d) { d["buffers"][0]["uri"] = "missing.bin"; },
         "/buffers", "a buffer names the file 'missing.bin', which is not there"},
        {"compressed-geometry",
         [](nlohmann::json& d) {
             // Listing it as required, and not only as used, is what obliges a reader to refuse
             // the file if it lacks the extension.
             d["extensionsUsed"] = {"KHR_draco_mesh_compression"};
             d["extensionsRequired"] = {"KHR_draco_mesh_compression"};
         },
         "/extensionsRequired/0", "the model needs the extension KHR_draco_mesh_compression"},
        {"vrm-node-as-text",
         [](nlohmann::json& d) {
             // The text "2" looks like a valid index, but a string must not be converted to one.
             d["extensions"]["VRMC_vrm"]["humanoid"]["humanBones"]["hips"]["node"] = "2";
         },
         "/extensions/VRMC_vrm/humanoid/humanBones/hips/node",
         "expected a node index, got a string"},
        {"vrm-node-out-of-range",
         [](nlohmann::json& d) {
             // 1e12 does not fit into a 32-bit int, so the range has to be checked before the
             // number is converted.
             d["extensions"]["VRMC_vrm"]["humanoid"]["humanBones"]["hips"]["node"] = 1e12;
         },
         "/extensions/VRMC_vrm/humanoid/humanBones/hips/node",
         "expected a node index from 0 to 56, got 1000000000000"},
        {"vrm-bone-not-below-its-parent",
         [](nlohmann::json& d) {
             auto& bones = d["extensions"]["VRMC_vrm"]["humanoid"]["humanBones"];
             // Puts the right forearm under the left upper arm. The node exists and is a forearm,
             // so only the check of the hierarchy can notice.
             bones["leftLowerArm"]["node"] = NodeNamed(d, "DEF-forearm.R");
         },
         "/extensions/VRMC_vrm/humanoid/humanBones/leftLowerArm/node",
         "node 34 ('DEF-forearm.R') plays LeftLowerArm but does not hang below node 10 "
         "('DEF-upper_arm.L') of LeftUpperArm"},
        {"vrm-one-node-two-bones",
         [](nlohmann::json& d) {
             auto& bones = d["extensions"]["VRMC_vrm"]["humanoid"]["humanBones"];
             // Spine keeps its node and Chest repeats it; the error points at Chest, the second to
             // claim it.
             bones["chest"]["node"] = bones["spine"]["node"];
         },
         "/extensions/VRMC_vrm/humanoid/humanBones/chest/node",
         "node 2 ('DEF-spine.001') plays both Spine and Chest"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BrokenGltf broken(test.name);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the case name begins with "vrm-". Those cases edit a humanoid map that the .gltf does
        // not have, so one is added before the edit runs.
        if (std::string_view(test.name).rfind("vrm-", 0) == 0) {
            // A VRM 1.0 map over the Rigify-named model, by node index.
            nlohmann::json bones = nlohmann::json::object();
            for (int i = 0; i < kHumanBoneCount; ++i) {
                const auto bone = static_cast<HumanBodyBones>(i);
                std::string name(engine::EnumName(bone));
                // VRM bone names begin with a small letter, so LeftHand becomes leftHand.
                name[0] = static_cast<char>(std::tolower(name[0]));
                // VRM 1.0 names the thumb joints differently from this enum, so a lowered first
                // letter would not give the right keys. The thumbs are optional and stay out of
                // the map.
                if (name.find("Thumb") == std::string::npos) {
                    bones[name]["node"] = NodeNamed(
                        broken.document, TestAvatarBuilder::NodeName(
                                             *TestAvatarBuilder::Find("tovra-avatar.gltf"), bone));
                }
            }
            broken.document["extensions"]["VRMC_vrm"] = {{"specVersion", "1.0"},
                                                         {"humanoid", {{"humanBones", bones}}}};
        }
        // Edits the parsed document in memory; Write then saves it for the importer to read.
        test.breakIt(broken.document);
        engine::Scene scene;
        AvatarImport import = AvatarImporter::ImportFile(scene, broken.Write());
        EXPECT_FALSE(import.Ok());
        EXPECT_EQ(import.error.pointer, test.pointer);
        // The message has to start with the expected text; what follows it is left open.
        EXPECT_EQ(import.error.message.rfind(test.message, 0), 0u) << import.error.message;
        EXPECT_EQ(scene.ObjectCount(), 0u) << "nothing is half-loaded";
    }
}

TEST(AvatarImporter, BrokenBinaryContainersAndTextAreRefused) {
    const std::vector<unsigned char> good = Bytes(AvatarPath("tovra-avatar.vrm"));
    // The edits below write to fixed offsets near the start, so a missing or tiny file must stop
    // the test here.
    ASSERT_GT(good.size(), 100u);
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> breakIt;
        const char* message;
    };
    // The PutU32 edits aim at single header fields: the version at byte 4, the first chunk's
    // length at byte 12 and its type at byte 16. The cases that replace the bytes with text have
    // no binary header and are read as JSON.
    const Case cases[] = {
        {"cut in half", [](auto& b) { b.resize(b.size() / 2); }, "says it is"},
        {"header only", [](auto& b) { b.resize(12); }, "is a binary glTF of 12 bytes, shorter"},
        {"version 1", [](auto& b) { PutU32(b, 4, 1); }, "is a binary glTF of version 1"},
        {"a chunk past the end", [](auto& b) { PutU32(b, 12, 0xFFFFFF00u); },
         "has a chunk at byte 12 of 4294967040 bytes that runs past the end"},
        {"no JSON first", [](auto& b) { PutU32(b, 16, 0x004E4942u); },
         "does not start with its JSON chunk"},
        {"not JSON",
         [](auto& b) {
             b.assign({'h', 'e', 'l', 'l', 'o'});
         },
         "is not a glTF file that can be read: parse error at line 1, column 1: syntax error"},
        {"nested too deep",
         [](auto& b) {
             std::string text = "{\"asset\": {\"version\": \"2.0\"}, \"extras\": ";
             // A hundred nested arrays go past the limit of 64, though the text itself is
             // well-formed JSON.
             text += std::string(100, '[') + std::string(100, ']') + "}";
             b.assign(text.begin(), text.end());
         },
         "nests its JSON more than 64 levels deep (line 1)"},
        {"a buffer from a file",
         [](auto& b) {
             // A model given as bytes has no folder, so a buffer that names a file must be refused
             // before any file is opened for it.
             std::string text = R"({"asset": {"version": "2.0"},
                 "buffers": [{"uri": "/etc/hostname", "byteLength": 4}]})";
             b.assign(text.begin(), text.end());
         },
         "a buffer names the file '/etc/hostname', but a model read from memory refers to no "
         "other file"},
        {"empty", [](auto& b) { b.clear(); }, "is not a glTF file that can be read"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts from a fresh copy, so the damage does not add up.
        std::vector<unsigned char> bytes = good;
        test.breakIt(bytes);
        engine::Scene scene;
        AvatarImport import = AvatarImporter::ImportBytes(scene, bytes, "broken.vrm");
        EXPECT_FALSE(import.Ok());
        // The name passed with the bytes is what the error reports as its file.
        EXPECT_EQ(import.error.file, "broken.vrm");
        EXPECT_EQ(import.error.message.rfind(test.message, 0), 0u) << import.error.message;
        EXPECT_EQ(scene.ObjectCount(), 0u);
    }
    engine::Scene scene;
    // Bad paths have messages of their own: one for a path that is not there, one for a path that
    // is a directory.
    EXPECT_EQ(AvatarImporter::ImportFile(scene, AvatarPath("no-such.vrm")).error.message,
              "does not exist");
    EXPECT_EQ(AvatarImporter::ImportFile(scene, TOVRA_TEST_AVATAR_DIR).error.message,
              "is not a regular file");
}

TEST(AvatarImporter, BoneMapFileMistakesAreReportedAtTheirPointer) {
    struct Case {
        const char* text;
        const char* expected;  // the error as text, after the map file's name
    };
    // The model is good in each case and only the map is wrong. In the first row the stray brace
    // is the 25th character, which gives 1:25. The last row spells the bone "hips", which is
    // accepted, and the pointer repeats the spelling from the file.
    const Case cases[] = {
        {R"({"humanBones": {"Hips": }})", ":1:25: syntax error while parsing value"},
        {R"({"bones": {}})", ": /bones: unknown key; a bone map file has \"humanBones\" only"},
        {R"({"humanBones": {"Tail": "jnt_hips"}})",
         ": /humanBones/Tail: unknown bone; bones are named as the humanoid bones are"},
        {R"({"humanBones": {"Hips": "no_such_node"}})",
         ": /humanBones/Hips: {model} has no node named 'no_such_node' in its scene"},
        {R"({"humanBones": {"Hips": true}})",
         ": /humanBones/Hips: expected a node name, a node index or null, got a boolean"},
        {R"({"humanBones": {"hips": 4000}})",
         ": /humanBones/hips: {model} has no node 4000 in its scene"},
    };
    const fs::path folder =
        fs::temp_directory_path() / ("tovra-bone-maps-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string model = AvatarPath("tovra-avatar-custom.glb");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        const std::string map = (folder / "map.json").string();
        // The same file is overwritten for each case, and the temporary stream closes it before
        // the import reads it.
        std::ofstream(map) << test.text;
        engine::Scene scene;
        AvatarImportOptions options;
        options.boneMapFile = map;
        AvatarImport import = AvatarImporter::ImportFile(scene, model, options);
        std::string expected = map + test.expected;
        if (std::size_t at = expected.find("{model}"); at != std::string::npos) {
            // The model's full path is known only at run time, so it takes the place of the 7
            // characters of "{model}". Rows without the marker stay as they are.
            expected.replace(at, 7, model);
        }
        EXPECT_EQ(import.error.ToString().rfind(expected, 0), 0u) << import.error.ToString();
        EXPECT_EQ(scene.ObjectCount(), 0u);
    }
    // The checks in the loop do not end the test when they fail, so the folder is removed after a
    // failed case too.
    fs::remove_all(folder);
}

}  // namespace
}  // namespace animation
