#pragma once
// The editor commands of the player rig and its IK component, offered by name to tools that edit
// scene files (the simulator's `rig` command): "Add IK Script", "Generate Rig", "Clear Rig",
// "Set Height". Each runs on the object that carries the player rig.

#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace tovra {

// What a tool passes along with a command.
struct EditorCommandOptions {
    // "Set Height": the player's height (m) the model is scaled to, stored as the motion unit's
    // height first (calibration measures it at run time; a scene file holds only a default).
    std::optional<float> height;
};

struct EditorCommand {
    std::string_view label;  // as the editor shows it
    std::string_view name;   // as tools name it: add-ik, generate, clear, set-height
    // Runs the command; false (with a log line) when the object lacks what it needs.
    bool (*run)(engine::GameObject& object, const EditorCommandOptions& options);
};

const std::vector<EditorCommand>& EditorCommands();
const EditorCommand* FindEditorCommand(std::string_view name);

}  // namespace tovra
