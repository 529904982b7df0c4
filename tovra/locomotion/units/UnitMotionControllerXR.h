#pragma once
// The XR character's motion unit: the movement parameters the driver and the player units read
// (speed, turning speed, mass, height, radius, gravity while rising and falling, terminal
// velocity, acceleration and jump values), kept as the framework's plain motion controller keeps
// them; requests are handled by the framework's motion base. It adds the older stored gravity
// key and the two interact buttons, which it keeps running and whose handlers do nothing yet.

#include "tovra/platform/characters/InputPropertyButton.h"
#include "tovra/platform/characters/UnitMotionController.h"

namespace tovra {

class TovraInteraction;

class UnitMotionControllerXR : public characters::UnitMotionController {
public:
    void OnEnable() override;
    void OnUpdate() override;

    void LeftInteract() {}
    void RightInteract() {}

    void DescribeSettings(engine::SettingsVisitor& settings) override;

    characters::InputPropertyButton leftInteractButton;
    characters::InputPropertyButton rightInteractButton;
    // The character's XR interaction part, for scenes that wire it; nothing reads it.
    TovraInteraction* interact = nullptr;
};

}  // namespace tovra
