/*
 * Extends the plain motion controller with two polled buttons and a reader for an older gravity
 * key. Each override lets the base class do its work first, so the buttons are polled after the
 * base update of the same frame.
 */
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
    // The older key holds one value where the unit now keeps two, so a stored -9.81 sets both the
    // rising and the falling gravity to -9.81.
    settings.FormerKey("m_Gravity",
                       [this](float gravity) {
                           m_GravityUpwards = gravity;
                           m_GravityDownwards = gravity;
                       },
                       {"m/s²",
                        "Gravity both rising and falling, read into m_GravityUpwards and "
                        "m_GravityDownwards."});
    settings("leftInteractButton", leftInteractButton,
             "The left button that interacts with the focused interactive.");
    settings("rightInteractButton", rightInteractButton,
             "The right button that interacts with the focused interactive.");
}

}  // namespace tovra
