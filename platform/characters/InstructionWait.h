#pragma once
// An instruction that finishes after a number of seconds of game time, so the rest of its list
// runs later.

#include "tovra/platform/characters/Instruction.h"

namespace characters {

class InstructionWait : public Instruction {
public:
    std::string Title() const override;
    InstructionResult Run(Args& args) override;
    InstructionResult Resume(Args& args) override;
    void DescribeSettings(engine::SettingsVisitor& settings) override;

    float m_Seconds = 1.0f;

private:
    double startTime_ = 0.0;
};

}  // namespace characters
