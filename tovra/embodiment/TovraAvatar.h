#pragma once
// Dresses the player rig on its scene object in a humanoid model from a file (.glb, .gltf, or
// .vrm of VRM 1.0 or 0.x): at creation it imports `avatarFile` and puts the model in place of
// the character's current one (the mannequin), with the feet's IK targets at the new feet, the
// head's target set so that the model's eyes meet the headset, and the IK rig generated again
// when there was one. The model is given a scale that puts its eyes at one unit, so the
// calibration (TovraIK's SetHeightScale: scale x measured head height) lifts its eyes to the
// player's. A file that cannot be worn leaves the current model on, with an error line. The
// player rig builder and `tovra-sim run --avatar` use it; scenes name it as a component.

#include <string>

#include "tovra/platform/animation/HumanBodyBones.h"
#include "tovra/platform/engine/Component.h"
#include "tovra/platform/scenefile/LoadError.h"

namespace animation {
class Animator;
}
namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace tovra {

class TovraAvatar : public engine::Component {
public:
    void Awake() override;

    // Imports the avatar and puts it on; false, with the reason in Error() and an error line,
    // when the file cannot be worn (the current model then stays). Done once at creation;
    // callable again after changing the file.
    bool Apply();
    const scenefile::LoadError& Error() const { return error_; }
    // The worn model's eye height at its own size (m); 0 before one is worn.
    float EyeHeight() const { return eyeHeight_; }

    // An IK target for a leg, under the model where its foot stands, so that the leg holds its
    // stance as the model follows the body; nullptr when the model lacks the foot.
    static engine::Transform* AddFootTarget(engine::Scene& scene, animation::Animator& model,
                                            const char* name, animation::HumanBodyBones foot);

    void DescribeSettings(engine::SettingsVisitor& settings) override;

    // The model file, as a path from the working folder; empty keeps the current model.
    std::string avatarFile;
    // A bone map file for models whose bones the importer cannot name; optional.
    std::string boneMapFile;

private:
    bool Refuse(scenefile::LoadError error);

    scenefile::LoadError error_;
    float eyeHeight_ = 0.0f;
    bool applied_ = false;
};

}  // namespace tovra
