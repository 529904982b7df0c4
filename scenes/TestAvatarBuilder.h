#pragma once
// Writes the project's own test avatar, a small skinned humanoid (boxes bound to its bones, a
// face with the blend shapes Blink, Smile and MouthOpen) 1.72 m tall with its eyes at 1.60 m,
// in each form the avatar importer reads: a binary .glb and a .gltf with its .bin beside it
// named by common rigging conventions, and .vrm files with VRM 1.0's and VRM 0.x's humanoid
// maps. Variants differ in rest pose (T or A), units (metres or centimetres), facing (0.x files
// face -z), bone axes of their own, and missing bones. tovra-make-test-avatars writes them all at
// build time for the tests and benchmarks; no model file comes from outside.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tovra/platform/animation/HumanBodyBones.h"
#include "tovra/platform/engine/Maths.h"

namespace avatars {

enum class AvatarForm { Glb, Gltf, Vrm1, Vrm0 };

// How nodes are named: after Mixamo's or Rigify's bones, by number ("node_7", which only a VRM
// map resolves), or in a way no convention knows (a bone map file beside the model names them).
enum class AvatarNaming { Mixamo, Rigify, Numbered, Unconventional };

struct TestAvatar {
    std::string file;
    AvatarForm form = AvatarForm::Glb;
    AvatarNaming naming = AvatarNaming::Mixamo;
    bool aPose = false;
    bool centimetres = false;
    // Each bone rests turned along its length with a roll of its own, as modelling tools leave
    // them; otherwise bones rest unrotated (as VRM files keep them).
    bool ownBoneAxes = false;
    // Bones left out, with what hangs below them.
    std::vector<animation::HumanBodyBones> leftOut;
    // The bone map file written beside an unconventionally named model; empty otherwise.
    std::string boneMapFile;
};

class TestAvatarBuilder {
public:
    static constexpr float kHeight = 1.72f;
    static constexpr float kEyeHeight = 1.60f;

    static const std::vector<TestAvatar>& All();
    // The avatar written as `file`, or nullptr.
    static const TestAvatar* Find(std::string_view file);

    // Writes the avatar's file (and its .bin or bone map file) into `folder`; false with the
    // reason in `error`.
    static bool Write(const TestAvatar& avatar, const std::filesystem::path& folder,
                      std::string& error);

    // The name of the node that plays `bone` in the avatar's file; empty when it has none.
    static std::string NodeName(const TestAvatar& avatar, animation::HumanBodyBones bone);
    // Where the bone's joint stands in the normalised model (T-pose, metres, facing +z, soles on
    // y = 0, hips above the origin).
    static engine::Vector3 RestPosition(animation::HumanBodyBones bone);
    static const std::vector<std::string>& BlendShapeNames();
    // Where the vertices a blend shape moves stand, and how far the shape moves each of them.
    static void BlendShapeVertices(std::string_view shape, std::vector<engine::Vector3>& rest,
                                   std::vector<engine::Vector3>& offsets);
};

}  // namespace avatars
