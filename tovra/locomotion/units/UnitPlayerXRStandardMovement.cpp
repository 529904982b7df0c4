/*
 * Walks the player by the stick and handles two press buttons, one for jumping and one for
 * crouching. The stick path is the shared one: RequestStickDirection calls GetMoveDirection here
 * and passes the result to the motion unit. The buttons act on the motion unit directly, through
 * handlers that run while the inputs are polled. Crouching depends on baseHeight, which OnStartup
 * must have read from the motion unit before the first press.
 */
#include "tovra/locomotion/units/UnitPlayerXRStandardMovement.h"

#include "tovra/input/InputXRButtonPress.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/ConfigurationProblems.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"

namespace tovra {

namespace {

constexpr char kNoMotion[] =
    "UnitPlayerXRStandardMovement: the scene must give the character a motion unit; without one "
    "the unit does not walk, jump or crouch";
constexpr char kNoDirectionController[] =
    "UnitPlayerXRStandardMovement: the scene must set directionController; the stick does not "
    "move the character";

}  // namespace

UnitPlayerXRStandardMovement::UnitPlayerXRStandardMovement()
    : jumpInput(InputXRButtonPress::Create(XRButtons::GripButton)),
      crouchInput(InputXRButtonPress::Create(XRButtons::GripButton)) {}

// Start-up and both button handlers share one flag, so repeated presses without a motion unit log
// a single warning.
void UnitPlayerXRStandardMovement::ReportNoMotion() {
    if (!reportedNoMotion_) {
        reportedNoMotion_ = true;
        engine::Log::Warning(kNoMotion);
    }
}

void UnitPlayerXRStandardMovement::OnStartup(characters::Character& character) {
    characters::UnitPlayer::OnStartup(character);
    if (characters::UnitMotion* motion = character.Motion()) {
        // Read once, before any crouch, so that standing up returns to this height and not to one
        // already halved.
        baseHeight = motion->Height();
    } else {
        ReportNoMotion();
    }
}

void UnitPlayerXRStandardMovement::DescribeConfigurationProblems(
    engine::ConfigurationProblems& problems) {
    // A unit with no character yet cannot tell whether a motion unit is there, so it reports
    // nothing about it.
    if (Character() != nullptr && Character()->Motion() == nullptr) {
        problems.Add(kNoMotion);
    }
    if (!directionController) {
        problems.Add(kNoDirectionController);
    }
}

void UnitPlayerXRStandardMovement::OnEnable() {
    characters::UnitPlayer::OnEnable();
    jumpInput.RegisterStart<&UnitPlayerXRStandardMovement::Jump>(this);
    crouchInput.RegisterStart<&UnitPlayerXRStandardMovement::Crouch>(this);
}

void UnitPlayerXRStandardMovement::OnDisable() {
    characters::UnitPlayer::OnDisable();
    // The handlers stay registered: the inputs are not polled while the unit is disabled.
    RequestRest();
}

void UnitPlayerXRStandardMovement::OnUpdate() {
    characters::UnitPlayer::OnUpdate();
    // Buttons first, so that a jump or crouch of this frame happens before the stick's request.
    UpdateOwnedInputs();

    RequestStickDirection();
}

// Flattening comes before the scaling to unit length, so looking down does not slow the walk: at
// 60 degrees down, the forward vector flattens to length 0.5, is stretched back to 1 and then
// takes the stick's push, say 0.8. Looking straight down leaves almost no horizontal part, and the
// result is zero.
engine::Vector3 UnitPlayerXRStandardMovement::GetMoveDirection(engine::Vector3 input) {
    const engine::Transform* controller = DirectionController(kNoDirectionController);
    if (controller == nullptr) {
        return engine::Vector3(0.0f);
    }
    return ScaledByStick(engine::maths::Flatten(
                             controller->TransformDirection(engine::Vector3(input.x, 0, input.y))),
                         input);
}

// A missing character and a missing motion unit end in the same warning, and the press is dropped,
// not kept for later.
void UnitPlayerXRStandardMovement::Jump() {
    characters::Character* character = Character();
    if (character == nullptr || character->Motion() == nullptr) {
        ReportNoMotion();
        return;
    }
    character->Motion()->Jump();
}

void UnitPlayerXRStandardMovement::Crouch() {
    isCrouched = !isCrouched;
    characters::Character* character = Character();
    if (character == nullptr || character->Motion() == nullptr) {
        ReportNoMotion();
        return;
    }
    // Both heights come from baseHeight and not from the current height, so repeated toggling
    // cannot drift: 1.8 goes to 0.9 and back to 1.8.
    character->Motion()->SetHeight(isCrouched ? baseHeight * 0.5f : baseHeight);
}

void UnitPlayerXRStandardMovement::DescribeSettings(engine::SettingsVisitor& settings) {
    characters::UnitPlayer::DescribeSettings(settings);
    settings("movementInput", movementInput,
             "The stick that walks where directionController looks.");
    settings("jumpInput", jumpInput, "Pressed, jumps.");
    settings("crouchInput", crouchInput, "Pressed, toggles crouching.");
    settings("directionController", directionController,
             "Whose facing the stick walks along (the head, usually).");
}

}  // namespace tovra
