/*
 * Replaces the model under the character's mannequin with one imported from a file and points the
 * rest of the rig at it. Awake starts this unless Apply has already run. Apply finds the character
 * and TovraIK on its own object, then imports, places and scales the model, hands it to the IK
 * component and the animation unit, and only then destroys the old one. Both failures leave
 * through Refuse before the rig is touched.
 */
#include "tovra/embodiment/TovraAvatar.h"

#include <fmt/format.h>

#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/embodiment/TovraIK.h"
#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/animation/AvatarImporter.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/UnitAnimation.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

using animation::HumanBodyBones;

// Apply may have been called before the component woke; applied_ then prevents a second import.
void TovraAvatar::Awake() {
    if (!applied_ && !avatarFile.empty()) {
        Apply();
    }
}

// The bone's world position is converted into the model's local space because the target is a
// child of the model and so moves, turns and scales with it.
engine::Transform* TovraAvatar::AddFootTarget(engine::Scene& scene, animation::Animator& model,
                                              const char* name, HumanBodyBones foot) {
    engine::Transform* bone = model.GetBoneTransform(foot);
    if (bone == nullptr) {
        return nullptr;
    }
    engine::Transform& modelRoot = model.GetTransform();
    engine::Transform& target = scene.CreateObject(name, &modelRoot).GetTransform();
    target.SetLocalPosition(modelRoot.InverseTransformPoint(bone->Position()));
    return &target;
}

// Returns false so that Apply can log and leave in one statement. The message reads error_, since
// the parameter has been moved from by then.
bool TovraAvatar::Refuse(scenefile::LoadError error) {
    error_ = std::move(error);
    engine::Log::Error(fmt::format("TovraAvatar on '{}': {}; the model stays as it was",
                                   GetScene().PathOf(GetGameObject()), error_.ToString()));
    return false;
}

// The attempt counts as done before anything is checked, so Awake does not repeat a failed one,
// and the old error is cleared so that Error() speaks of this call. An empty file name succeeds
// and changes nothing.
bool TovraAvatar::Apply() {
    applied_ = true;
    error_ = {};
    if (avatarFile.empty()) {
        return true;
    }
    engine::Scene& scene = GetScene();
    engine::GameObject& self = GetGameObject();
    auto* character = self.GetComponent<characters::Character>();
    characters::UnitAnimation* unit = character != nullptr ? character->Animation() : nullptr;
    engine::Transform* mannequin = unit != nullptr ? unit->Mannequin() : nullptr;
    if (mannequin == nullptr) {
        return Refuse({avatarFile, "",
                       "there is no character whose animation unit has a mannequin to dress"});
    }
    // May be null when the mannequin has no model yet; name and placement then use fallbacks.
    animation::Animator* old = unit->Animator();
    TovraIK* ik = self.GetComponent<TovraIK>();
    bool calibrateNow = false;
    {
        // The new model's components wake once it stands complete, rig and all.
        auto batch = scene.BatchCreation();
        animation::AvatarImportOptions options;
        options.name = old != nullptr ? old->GetGameObject().Name() : "Model";
        options.boneMapFile = boneMapFile;
        options.parent = mannequin;
        animation::AvatarImport import =
            animation::AvatarImporter::ImportFile(scene, avatarFile, options);
        if (!import.Ok()) {
            return Refuse(import.error);
        }
        for (const std::string& note : import.notes) {
            engine::Log::Info(fmt::format("Avatar '{}': {}", avatarFile, note));
        }
        eyeHeight_ = import.eyeHeight;
        animation::Animator& model = *import.model;
        engine::Transform& placed = model.GetTransform();
        // The new model takes over the old one's place and rotation but not its scale, which
        // depends on the new eye height.
        if (old != nullptr) {
            placed.SetLocalPositionAndRotation(old->GetTransform().LocalPosition(),
                                               old->GetTransform().LocalRotation());
        } else {
            // With no old model to copy, the model goes half the player's height below the
            // mannequin: 1.7 m gives y = -0.85.
            const auto* control = self.GetComponent<TovraCharacter>();
            const float height = control != nullptr ? control->characterHeight : 1.7f;
            placed.SetLocalPosition({0.0f, -height * 0.5f, 0.0f});
        }
        // One unit to the eyes: the calibration multiplies by the measured eye height.
        const engine::Vector3 unitScale(1.0f / import.eyeHeight);
        // Eyes at 1.6 m give a scale of 1 / 1.6 = 0.625. Calibrating to a measured 1.75 m then
        // makes it about 1.094, and 1.6 x 1.094 puts the eyes at 1.75 m.
        placed.SetLocalScale(unitScale);

        bool hadRig = false;
        if (ik != nullptr) {
            // Read before ClearIKRig, so that it tells whether the old model had a rig to make
            // again.
            hadRig = ik->builder || ik->generatedRig;
            ik->ClearIKRig();
            ik->leftLegIKTarget.Reset(
                AddFootTarget(scene, model, "Left Foot IK Target", HumanBodyBones::LeftFoot));
            ik->rightLegIKTarget.Reset(
                AddFootTarget(scene, model, "Right Foot IK Target", HumanBodyBones::RightFoot));
            if (ik->headIKTarget) {
                // The head bone sits behind and below the eyes, which meet the headset.
                ik->headIKTarget->SetLocalPosition(-import.eyeOffsetFromHead);
            }
            // Calibration multiplies this base by the height, so it has to belong to the new
            // model; the old base would size it by another model's eyes.
            ik->defaultModelScale = unitScale;
            ik->myAnim.Reset(&model);
        }
        // The unit gets the new animator before the old object is destroyed, so it is not left
        // pointing at a destroyed one.
        unit->SetAnimator(&model);
        if (old != nullptr) {
            scene.DestroyImmediate(old->GetGameObject());
        }
        // Waits until the targets and myAnim belong to the new model, because the rig is built for
        // them.
        if (ik != nullptr && hadRig) {
            ik->SetupIKRig();
        }
        // Before the first frame the IK component's start takes up the model and calibrates it;
        // a model put on while the scene runs is calibrated at once.
        calibrateNow = ik != nullptr && GetClock().FrameCount() > 0;
    }
    // Runs after the block has closed the creation batch, when the new model's components are
    // awake.
    if (calibrateNow) {
        ik->SetHeightScale();
    }
    return true;
}

void TovraAvatar::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("avatarFile", avatarFile,
             "The humanoid model file (.glb, .gltf, .vrm), as a path from the working folder; "
             "empty keeps the model.");
    settings("boneMapFile", boneMapFile,
             "A JSON file naming the model's humanoid bones by node name or index, for models "
             "whose bones the importer cannot name; optional.");
}

}  // namespace tovra
