#pragma once
// The XR character's player unit for teleporting: its stick does not walk the character.
// Pushing the stick out of the dead zone switches the aiming hand's bridge to its teleport ray,
// letting it back in switches the pointing ray back; the XR interaction framework aims and
// carries out the teleport itself.

#include "tovra/platform/characters/InputPropertyVector2.h"
#include "tovra/platform/characters/UnitPlayer.h"
#include "tovra/platform/engine/Object.h"

namespace tovra {

class TovraInteractorManager;

class UnitPlayerXRTeleportMovement : public characters::UnitPlayer {
public:
    // The right controller's joystick until the scene says otherwise.
    UnitPlayerXRTeleportMovement();

    void OnDisable() override;
    void OnUpdate() override;

    std::string ToString() const override { return "Directional"; }
    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeConfigurationProblems(engine::ConfigurationProblems& problems) override;

    // The stick that aims.
    characters::InputPropertyVector2 movementInput;
    // The bridge of the hand that aims teleports (Left or Right Controller); required.
    engine::Ref<TovraInteractorManager> teleportAimHand;
    // A stick axis beyond this starts aiming; both axes inside it end aiming (0 to 1).
    float deadZone = 0.1f;

    // Aiming is on: StartTeleport was called and not yet followed by CancelTeleport.
    bool teleporting = false;

private:
    void ReportMissingHand();

    bool reportedNoHand_ = false;
};

}  // namespace tovra
