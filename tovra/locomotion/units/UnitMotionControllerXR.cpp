#include "tovra/locomotion/units/UnitMotionControllerXR.h"

#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

void UnitMotionControllerXR::OnEnable() {
    characters::UnitMotionController::OnEnable();
    leftInteractButton.RegisterStart<&UnitMotionControllerXR::LeftInteract>(this);
    rightInteractButton.RegisterStart<&UnitMotionControllerXR::RightInteract>(this);
}

void UnitMotionControllerXR::OnUpdate() {
    characters::UnitMotionController::OnUpdate();
    UpdateOwnedInputs();
}

void UnitMotionControllerXR::DescribeSettings(engine::SettingsVisitor& settings) {
    characters::UnitMotionController::DescribeSettings(settings);
    settings.FormerKey("m_Gravity", [this](float gravity) {
        m_GravityUpwards = gravity;
        m_GravityDownwards = gravity;
    });
    settings("leftInteractButton", leftInteractButton);
    settings("rightInteractButton", rightInteractButton);
}

}  // namespace tovra
