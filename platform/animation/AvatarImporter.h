#pragma once
// Turns a humanoid model file (.glb, .gltf, or .vrm of VRM 1.0 or 0.x) into scene objects: a
// model root with an Animator whose avatar maps the humanoid bones, one object per node of the
// file's scene (named after the node), and a SkinnedMeshRenderer on each node that shows a
// mesh, with the mesh's geometry, skin and named blend shapes. The model is normalised to the
// rest pose the rig expects (see AvatarRestPose); `notes` says what was changed. A file that is
// not readable, not safe, or not a humanoid is refused with one error (file, JSON pointer,
// sentence), and then nothing is created. The player rig builder and TovraAvatar call it.

#include <span>
#include <string>
#include <vector>

#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/scenefile/LoadError.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace animation {

class Animator;
class SkinnedMeshRenderer;

struct AvatarImportOptions {
    // The model root's name.
    std::string name = "Avatar";
    // A JSON file naming humanoid bones by node name or index ({"humanBones": {"Hips":
    // "pelvis", ...}}), applied over what the file's own map or its node names give; optional.
    std::string boneMapFile;
    engine::Transform* parent = nullptr;
};

struct AvatarImport {
    // The model root; nullptr when the file was refused.
    Animator* model = nullptr;
    scenefile::LoadError error;
    // What the importer changed to make the model fit, one sentence each, in order.
    std::vector<std::string> notes;
    // Where the bone map came from ("the VRM 1.0 humanoid", ...).
    std::string boneMapSource;
    // The viewpoint's height above the soles, and its place relative to the head bone, in the
    // model root's space (m).
    float eyeHeight = 0.0f;
    engine::Vector3 eyeOffsetFromHead{0.0f};
    std::vector<SkinnedMeshRenderer*> renderers;

    bool Ok() const { return model != nullptr; }
};

class AvatarImporter {
public:
    static AvatarImport ImportFile(engine::Scene& scene, const std::string& path,
                                   const AvatarImportOptions& options = {});
    // The bytes of a .glb or a self-contained .gltf, named `name` in messages.
    static AvatarImport ImportBytes(engine::Scene& scene, std::span<const unsigned char> bytes,
                                    const std::string& name,
                                    const AvatarImportOptions& options = {});
};

}  // namespace animation
