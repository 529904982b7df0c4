#pragma once
// An instruction that writes an information line to the engine log and finishes at once.

#include "tovra/platform/characters/Instruction.h"

namespace characters {

class InstructionLog : public Instruction {
public:
    std::string Title() const override;
    InstructionResult Run(Args& args) override;
    void DescribeSettings(engine::SettingsVisitor& settings) override;

    std::string m_Text;
};

}  // namespace characters
