#pragma once
// Base of every visual-scripting instruction: one step of a script, with a title built from its
// settings. Run either finishes at once or reports that it is still running; an instruction
// list then calls Resume once per frame until it finishes.

#include <string>

#include "tovra/platform/characters/Args.h"
#include "tovra/platform/engine/Reflectable.h"

namespace characters {

enum class InstructionResult { Finished = 0, Running = 1 };

class Instruction : public engine::Reflectable {
public:
    ~Instruction() override = default;

    virtual std::string Title() const { return "(instruction)"; }
    virtual InstructionResult Run(Args& args) = 0;
    virtual InstructionResult Resume(Args& args) {
        (void)args;
        return InstructionResult::Finished;
    }
};

}  // namespace characters
