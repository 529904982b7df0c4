#pragma once
// Anything whose settings a scene file can fill in and write back (components, character
// units, input sources, instructions, conditions, records), and whose operations a scene can
// call by name (a panel button, an animation event).

#include <string_view>

namespace engine {

class SettingsVisitor;
class OperationVisitor;
class ConfigurationProblems;

class Reflectable {
public:
    virtual ~Reflectable() = default;

    // Declares every setting once, by its stored name: `settings("m_Speed", m_Speed);`.
    virtual void DescribeSettings(SettingsVisitor& settings) { (void)settings; }

    // Reports run-time state that is not a setting, read-only, for tools that show what a
    // running scene holds (the simulator's --dump-scene): `state.Report("grounded", grounded_)`.
    virtual void DescribeState(SettingsVisitor& state) { (void)state; }

    // Declares the operations callable by name: `operations("ToggleNoclip", ...)`.
    virtual void DescribeOperations(OperationVisitor& operations) { (void)operations; }

    // Calls the named operation with its text argument; false when there is no such operation.
    bool InvokeOperation(std::string_view name, std::string_view argument = {});

    // Whether an operation of that name is declared.
    bool HasOperation(std::string_view name);

    // Adds each set-up problem it can see without running, as the sentence it logs when it
    // meets the problem at run time (`tovra-sim check` lists them before a run). Called on a
    // loaded scene whose components have woken.
    virtual void DescribeConfigurationProblems(ConfigurationProblems& problems) { (void)problems; }
};

}  // namespace engine
