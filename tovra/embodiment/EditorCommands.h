#pragma once
// The editor commands of the player rig and its IK component, offered by name to tools that edit
// scene files (the simulator's `rig` command): "Add IK Script", "Generate Rig", "Clear Rig",
// "Set Height". Each runs on the object that carries the player rig.

#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace tovra {

struct EditorCommand {
    std::string_view label;  // as the editor shows it
    std::string_view name;   // as tools name it: add-ik, generate, clear, set-height
    // Runs the command; false (with a log line) when the object lacks what it needs.
    bool (*run)(engine::GameObject& object);
};

const std::vector<EditorCommand>& EditorCommands();
const EditorCommand* FindEditorCommand(std::string_view name);

}  // namespace tovra
