/*
 * Reduces the stick to an on/off switch, held in teleporting, and calls the hand once per change
 * instead of once per frame. OnUpdate runs the base unit first, then zeroes the input direction,
 * then compares the two stick axes with deadZone. A hand that is not set is reported through
 * ReportMissingHand, with the same text that DescribeConfigurationProblems adds.
 */
#include "tovra/locomotion/units/UnitPlayerXRTeleportMovement.h"

#include <cmath>

#include "tovra/input/InputValueXRControllerJoystick.h"
#include "tovra/interaction/TovraInteractorManager.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/UnitMotion.h"
#include "tovra/platform/engine/ConfigurationProblems.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace tovra {

namespace {

constexpr char kNoAimHand[] =
    "XR Teleport Movement: teleportAimHand is not set; the stick cannot switch a hand to its "
    "teleport ray";

}  // namespace

UnitPlayerXRTeleportMovement::UnitPlayerXRTeleportMovement()
    : movementInput(InputValueXRControllerJoystick::Create()) {}

// The aim is left as it is: a disabled unit only stops asking the character to move.
void UnitPlayerXRTeleportMovement::OnDisable() {
    characters::UnitPlayer::OnDisable();
    characters::Character* owner = Character();
    if (owner != nullptr && owner->Motion() != nullptr) {
        owner->Motion()->MoveToDirection(engine::Vector3(0.0f), characters::Space::World, 0);
    }
}

void UnitPlayerXRTeleportMovement::OnUpdate() {
    characters::UnitPlayer::OnUpdate();
    UpdateOwnedInputs();
    // Cleared before the early return, so the direction is zero even when there is no owner or the
    // owner is not the player.
    SetInputDirection(engine::Vector3(0.0f));
    characters::Character* owner = Character();
    if (owner == nullptr || !owner->IsPlayer()) {
        return;
    }
    // Loss of control reads as a centred stick, so with a deadZone above 0 an aim in progress ends
    // in this same update.
    engine::Vector2 stick = IsControllable() ? movementInput.Read() : engine::Vector2(0.0f);
    float ax = std::fabs(stick.x);
    float ay = std::fabs(stick.y);
    // Each axis on its own, strictly: a stick exactly at the dead zone changes nothing.
    if ((ax > deadZone || ay > deadZone) && !teleporting) {
        // With deadZone at 0.1, a stick at (0.05, 0.4) starts the aim, (0.1, 0) keeps whatever
        // state there is, and (0.05, 0.05) ends it.
        teleporting = true;
        if (TovraInteractorManager* hand = teleportAimHand.Get()) {
            hand->StartTeleport();
        } else {
            ReportMissingHand();
        }
    }
    if (teleporting && ax < deadZone && ay < deadZone) {
        teleporting = false;
        if (TovraInteractorManager* hand = teleportAimHand.Get()) {
            hand->CancelTeleport();
        } else {
            ReportMissingHand();
        }
    }
}

// The flag is never reset here, so starting and ending the aim share one warning per unit.
void UnitPlayerXRTeleportMovement::ReportMissingHand() {
    if (reportedNoHand_) {
        return;
    }
    reportedNoHand_ = true;
    engine::Log::Warning(kNoAimHand);
}

void UnitPlayerXRTeleportMovement::DescribeConfigurationProblems(
    engine::ConfigurationProblems& problems) {
    if (!teleportAimHand) {
        problems.Add(kNoAimHand);
    }
}

void UnitPlayerXRTeleportMovement::DescribeSettings(engine::SettingsVisitor& settings) {
    characters::UnitPlayer::DescribeSettings(settings);
    settings("movementInput", movementInput,
             "The stick: pushed forward it aims, released it teleports.");
    settings("teleportAimHand", teleportAimHand,
             "The hand's bridge whose teleport ray the stick switches on.");
    settings("deadZone", deadZone, {"0..1", "Stick values at or below this count as released."});
}

}  // namespace tovra
