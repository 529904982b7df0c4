/*
 * Moves the player in three dimensions from two sources, the stick and a pair of held buttons, and
 * switches the listed colliders between solid and trigger. In each update the held buttons send
 * their requests to the motion unit first, in the character's own space, and then the shared stick
 * code calls GetMoveDirection and sends its request in world space. Noclip is separate from
 * movement: it is applied once at start-up from the stored setting and after that when
 * ToggleNoclip is called, directly or by its operation name.
 */
#include "tovra/locomotion/units/UnitPlayerXRFlyingMovement.h"

#include <string_view>

#include <fmt/format.h>

#include "tovra/input/InputXRButtonHeld.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/ConfigurationProblems.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/OperationVisitor.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"
#include "tovra/platform/physics/Collider.h"

namespace tovra {

namespace {

// Used both for the warning logged at run time and for the configuration problem, so the two
// report the same words.
constexpr char kNoDirectionController[] =
    "UnitPlayerXRFlyingMovement: the scene must set directionController; the stick does not "
    "move the character";
constexpr char kEmptyCollider[] =
    "UnitPlayerXRFlyingMovement: the scene must set every entry of colliders; empty entries are "
    "skipped by noclip";

}  // namespace

UnitPlayerXRFlyingMovement::UnitPlayerXRFlyingMovement()
    : heaveUpInput(InputXRButtonHeld::Create(XRButtons::GripButton)),
      heaveDownInput(InputXRButtonHeld::Create(XRButtons::GripButton)) {}

// Loading the setting fills the flag but touches no collider, so the stored state is applied here.
// Passing noclip itself keeps the flag as it is; with false, the listed colliders are made solid.
void UnitPlayerXRFlyingMovement::OnStartup(characters::Character& character) {
    characters::UnitPlayer::OnStartup(character);
    ToggleNoclip(noclip);
}

void UnitPlayerXRFlyingMovement::OnEnable() {
    characters::UnitPlayer::OnEnable();
    heaveUpInput.RegisterPerform<&UnitPlayerXRFlyingMovement::OnHeaveUp>(this);
    heaveDownInput.RegisterPerform<&UnitPlayerXRFlyingMovement::OnHeaveDown>(this);
}

// An enabled unit sends a zero request when the stick is centred, but no update follows this call,
// so the zero has to be sent here.
void UnitPlayerXRFlyingMovement::OnDisable() {
    characters::UnitPlayer::OnDisable();
    heaveUpInput.ForgetPerform<&UnitPlayerXRFlyingMovement::OnHeaveUp>(this);
    heaveDownInput.ForgetPerform<&UnitPlayerXRFlyingMovement::OnHeaveDown>(this);
    RequestRest();
}

void UnitPlayerXRFlyingMovement::OnUpdate() {
    characters::UnitPlayer::OnUpdate();
    // Heave handlers run inside these calls, so their requests come before the stick's.
    UpdateOwnedInputs();

    RequestStickDirection();
}

// Stick y becomes the controller's forward z. The result is not flattened: with the controller
// pitched 30 degrees up, a full forward push gives a vertical part of 0.5. Without a controller
// the zero vector still goes on to the motion unit as a request for no movement.
engine::Vector3 UnitPlayerXRFlyingMovement::GetMoveDirection(engine::Vector3 input) {
    const engine::Transform* controller = DirectionController(kNoDirectionController);
    if (controller == nullptr) {
        return engine::Vector3(0.0f);
    }
    return ScaledByStick(controller->TransformDirection(engine::Vector3(input.x, 0, input.y)),
                         input);
}

// Applies the same conditions as the stick, but sends nothing at all when they fail. The sign
// picks the direction: at a LinearSpeed of 4, sinking asks for (0, -4, 0). The recorded input
// direction is left alone, since that belongs to the stick.
void UnitPlayerXRFlyingMovement::Heave(float sign) {
    characters::Character* character = Character();
    if (character == nullptr || !character->IsPlayer() || !IsControllable()) {
        return;
    }
    if (characters::UnitMotion* motion = character->Motion()) {
        // Along the character's own up, which a 6DOF turning unit may have tilted.
        motion->MoveToDirection(engine::Vector3(0.0f, sign * motion->LinearSpeed(), 0.0f),
                                characters::Space::Self, 0);
    }
}

void UnitPlayerXRFlyingMovement::OnHeaveUp() {
    Heave(1.0f);
}

void UnitPlayerXRFlyingMovement::OnHeaveDown() {
    Heave(-1.0f);
}

void UnitPlayerXRFlyingMovement::ToggleNoclip(bool newState) {
    noclip = newState;
    for (engine::Ref<physics::Collider>& entry : colliders) {
        physics::Collider* collider = entry.Get();
        if (collider == nullptr) {
            // The flag is not cleared again, so the warning appears once per unit, however many
            // entries are empty and however often noclip changes. The other entries are still
            // switched.
            if (!reportedMissingCollider_) {
                reportedMissingCollider_ = true;
                engine::Log::Warning(kEmptyCollider);
            }
            continue;
        }
        collider->SetIsTrigger(newState);
    }
}

void UnitPlayerXRFlyingMovement::DescribeConfigurationProblems(
    engine::ConfigurationProblems& problems) {
    if (!directionController) {
        problems.Add(kNoDirectionController);
    }
    // Stops at the first empty entry, so several of them give one problem.
    for (const engine::Ref<physics::Collider>& entry : colliders) {
        if (!entry) {
            problems.Add(kEmptyCollider);
            break;
        }
    }
}

void UnitPlayerXRFlyingMovement::DescribeSettings(engine::SettingsVisitor& settings) {
    characters::UnitPlayer::DescribeSettings(settings);
    settings("movementInput", movementInput,
             "The stick that flies where directionController looks.");
    settings("heaveUpInput", heaveUpInput, "Held, rises.");
    settings("heaveDownInput", heaveDownInput, "Held, sinks.");
    settings("directionController", directionController,
             "Whose facing the stick moves along (the head, usually).");
    settings("noclip", noclip, "Whether the body passes through the colliders listed.");
    settings("colliders", colliders, "The colliders that noclip lets the body pass.");
}

void UnitPlayerXRFlyingMovement::DescribeOperations(engine::OperationVisitor& operations) {
    // The match is exact, so \"TRUE\" is refused; refused text leaves both the flag and the
    // colliders unchanged.
    operations("ToggleNoclip", [this](std::string_view argument) {
        if (argument.empty()) {
            ToggleNoclip(!noclip);
        } else if (argument == "True" || argument == "true" || argument == "1") {
            ToggleNoclip(true);
        } else if (argument == "False" || argument == "false" || argument == "0") {
            ToggleNoclip(false);
        } else {
            engine::Log::Warning(fmt::format(
                "UnitPlayerXRFlyingMovement: ToggleNoclip expects True or False, got \"{}\"; "
                "noclip stays {}",
                argument, noclip ? "True" : "False"));
        }
    });
}

}  // namespace tovra
