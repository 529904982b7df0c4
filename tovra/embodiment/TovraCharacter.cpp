#include "tovra/embodiment/TovraCharacter.h"

#include "platform/characters/Character.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SettingsVisitor.h"
#include "platform/engine/Transform.h"
#include "platform/xr/ActionBasedController.h"
#include "platform/xr/XROrigin.h"
#include "tovra/embodiment/TovraIK.h"

namespace tovra {

engine::Ref<TovraCharacter> TovraCharacter::playerInstance;

void TovraCharacter::Awake() {
    engine::GameObject& object = GetGameObject();
    myXRRig.Reset(object.GetComponent<xr::XROrigin>());
    myIK.Reset(object.GetComponent<TovraIK>());
    if (isPlayer) {
        playerInstance.Reset(this);
    }
    character.Reset(object.GetComponent<characters::Character>());
}

void TovraCharacter::ReportOnce(bool& reported, const char* line) {
    if (!reported) {
        engine::Log::Warning(line);
        reported = true;
    }
}

void TovraCharacter::Update() {
    if (!myIK) {
        ReportOnce(reportedNoIK_, "TovraCharacter needs a TovraIK on the same object");
        return;
    }
    if (!myIK->hasModel) {
        return;
    }
    FollowBodyCollider();
}

void TovraCharacter::FollowBodyCollider() {
    characters::UnitAnimation* animation = character ? character->Animation() : nullptr;
    engine::Transform* mannequin = animation != nullptr ? animation->Mannequin() : nullptr;
    if (mannequin == nullptr || !bodyCollider) {
        ReportOnce(reportedNoModel_,
                   "TovraCharacter needs a character with a mannequin and a bodyCollider");
        return;
    }
    engine::Vector3 body = bodyCollider->LocalPosition();
    mannequin->SetLocalPosition({body.x, 0.0f, body.z});
    mannequin->SetLocalEulerAngles({0.0f, bodyCollider->LocalEulerAngles().y, 0.0f});
}

void TovraCharacter::AdjustHeight(float newValue) {
    characterHeight = newValue;
    if (myXRRig) {
        myXRRig->SetCameraYOffset(newValue * 0.5f);
    } else {
        ReportOnce(reportedNoOrigin_, "TovraCharacter needs an XROrigin on the same object");
    }
    if (myIK) {
        myIK->SetHeightScale();
    }
}

void TovraCharacter::AdjustArmLength(float newValue) {
    armLength = newValue;
    if (myIK) {
        myIK->SetHeightScale();
    }
}

void TovraCharacter::AddIKRig() {
    engine::GameObject& object = GetGameObject();
    if (object.GetComponent<TovraIK>() != nullptr) {
        engine::Log::Info("IK Rig script already exists");
        return;
    }
    TovraIK& ik = object.AddComponent<TovraIK>();
    ik.control.Reset(this);
    ik.character.Reset(object.GetComponent<characters::Character>());
}

void TovraCharacter::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("isPlayer", isPlayer);
    settings("leftHand", leftHand);
    settings("rightHand", rightHand);
    settings("head", head);
    settings("bodyCollider", bodyCollider);
    settings("characterHeight", characterHeight);
    settings("armLength", armLength);
    settings("rayInteractionLayerMask", rayInteractionLayerMask);
    settings("interactionMode", interactionMode);
}

}  // namespace tovra
