/*
 * Sends one haptic impulse to each chosen hand controller of the player rig. Run finds the rig,
 * picks the hands by target and leaves each to Pulse, which passes on amplitude and duration.
 * Nothing here waits for the vibration, and neither a missing rig nor a missing hand stops the
 * script.
 */
#include "tovra/interaction/InstructionXRHaptic.h"

#include <fmt/format.h>

#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/xr/ActionBasedController.h"

namespace tovra {

// With the default settings this gives: Haptic feedback on Right controller (Seconds: 0.5,
// Strength: 0.5).
std::string InstructionXRHaptic::Title() const {
    return fmt::format("Haptic feedback on {0} controller (Seconds: {1}, Strength: {2})",
                       engine::EnumName(target), duration, amplitude);
}

characters::InstructionResult InstructionXRHaptic::Run(characters::Args& args) {
    // The player rig of the scene the script runs in.
    const engine::GameObject* from = args.Self() != nullptr ? args.Self() : args.Target();
    // Self comes before Target; with neither there is no scene to search, so the static
    // playerInstance is used.
    TovraCharacter* rig = from != nullptr ? TovraCharacter::PlayerInstance(from->GetScene())
                                          : TovraCharacter::playerInstance.Get();
    if (rig == nullptr) {
        return characters::InstructionResult::Finished;
    }
    switch (target) {
        case HapticTargets::Right:
            Pulse(rig->rightHand.Get(), "rightHand");
            break;
        case HapticTargets::Left:
            Pulse(rig->leftHand.Get(), "leftHand");
            break;
        // A missing right hand only logs a warning, so the left one still gets its impulse.
        case HapticTargets::Both:
            Pulse(rig->rightHand.Get(), "rightHand");
            Pulse(rig->leftHand.Get(), "leftHand");
            break;
    }
    return characters::InstructionResult::Finished;
}

void InstructionXRHaptic::Pulse(xr::ActionBasedController* controller, const char* hand) const {
    if (controller == nullptr) {
        engine::Log::Warning(fmt::format(
            "XR Haptic: the player rig's {0} is not set; no haptic feedback on it", hand));
        return;
    }
    // Whether the device took the impulse is of no concern to the script.
    controller->SendHapticImpulse(amplitude, duration);
}

void InstructionXRHaptic::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("target", target, "Which controller vibrates: Right, Left or Both.");
    settings("duration", duration, {"s", "How long it vibrates."});
    // 0..1 is the described range; this class passes the value on as set, without clamping.
    settings("amplitude", amplitude, {"0..1", "How strongly it vibrates."});
}

}  // namespace tovra
