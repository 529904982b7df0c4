#pragma once
// A list of instructions run one after another. Run is a routine for a component to start: each
// instruction that reports Running is resumed once per frame until it finishes before the next
// one starts. In a scene file the list of instructions stands in its place.

#include <memory>
#include <vector>

#include "tovra/platform/characters/Instruction.h"
#include "tovra/platform/engine/Routine.h"

namespace characters {

class InstructionList {
public:
    engine::Routine Run(Args args);

    std::vector<std::unique_ptr<Instruction>>& Instructions() { return m_Instructions; }
    void Add(std::unique_ptr<Instruction> instruction) {
        m_Instructions.push_back(std::move(instruction));
    }

    void DescribeSettings(engine::SettingsVisitor& settings);

private:
    std::vector<std::unique_ptr<Instruction>> m_Instructions;
};

}  // namespace characters
