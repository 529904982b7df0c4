#pragma once
// A visual-scripting instruction that makes the player rig's right, left or both hand
// controllers vibrate once, with a set strength and length, and finishes at once (the next
// instruction starts while the controller still vibrates).

#include "tovra/interaction/HapticTargets.h"
#include "tovra/platform/characters/Instruction.h"

namespace xr {
class ActionBasedController;
}

namespace tovra {

class InstructionXRHaptic : public characters::Instruction {
public:
    std::string Title() const override;
    characters::InstructionResult Run(characters::Args& args) override;
    void DescribeSettings(engine::SettingsVisitor& settings) override;

    HapticTargets Target() const { return target; }
    void SetTarget(HapticTargets value) { target = value; }
    float Duration() const { return duration; }
    void SetDuration(float seconds) { duration = seconds; }
    float Amplitude() const { return amplitude; }
    void SetAmplitude(float value) { amplitude = value; }

private:
    void Pulse(xr::ActionBasedController* controller, const char* hand) const;

    HapticTargets target = HapticTargets::Right;
    float duration = 0.5f;
    float amplitude = 0.5f;
};

}  // namespace tovra
