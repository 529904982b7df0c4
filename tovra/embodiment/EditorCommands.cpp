/*
 * Implements the rig commands as free functions sharing one signature and lists them in a table,
 * where tools find them by name. A command looks up the component it needs on the given object,
 * hands the work to TovraCharacter or TovraIK, and returns false after an error line when
 * something is missing. The commands build on each other: a TovraIK must exist before its rig can
 * be generated, cleared or scaled.
 */
#include "tovra/embodiment/EditorCommands.h"

#include <cmath>

#include <fmt/format.h>

#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/embodiment/TovraIK.h"
#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"

namespace tovra {

namespace {

// The null returned after the log line is what a command turns into its false result, so callers
// test the pointer and log nothing more.
template <class T>
T* Require(engine::GameObject& object, const char* what) {
    T* component = object.GetComponent<T>();
    if (component == nullptr) {
        engine::Log::Error(std::string("\"") + object.Name() + "\" has no " + what);
    }
    return component;
}

// True means that the player rig was found, not that something was added: AddIKRig leaves an
// existing TovraIK alone and the command still succeeds.
bool AddIKScript(engine::GameObject& object, const EditorCommandOptions&) {
    TovraCharacter* rig = Require<TovraCharacter>(object, "TovraCharacter");
    if (rig != nullptr) {
        rig->AddIKRig();
    }
    return rig != nullptr;
}

bool GenerateRig(engine::GameObject& object, const EditorCommandOptions&) {
    TovraIK* ik = Require<TovraIK>(object, "TovraIK");
    if (ik != nullptr) {
        ik->SetupIKRig();
    }
    return ik != nullptr;
}

bool ClearRig(engine::GameObject& object, const EditorCommandOptions&) {
    TovraIK* ik = Require<TovraIK>(object, "TovraIK");
    if (ik != nullptr) {
        ik->ClearIKRig();
    }
    return ik != nullptr;
}

// The model is scaled by the motion unit's height, which calibration measures from the headset
// at run time; in a file it is only a stored default, so the command takes the height to use.
bool SetHeight(engine::GameObject& object, const EditorCommandOptions& options) {
    TovraIK* ik = Require<TovraIK>(object, "TovraIK");
    if (ik == nullptr) {
        return false;
    }
    characters::Character* character = ik->character.Get();
    // Either link may be empty, a TovraIK without a character or a character without a motion
    // unit, and both end in the same error.
    characters::UnitMotion* motion = character != nullptr ? character->Motion() : nullptr;
    if (motion == nullptr) {
        engine::Log::Error(
            fmt::format("Set Height: the TovraIK on \"{}\" has no character with a motion unit",
                        object.Name()));
        return false;
    }
    if (!options.height) {
        engine::Log::Error(fmt::format(
            "Set Height needs the player's height in metres (the motion unit stores {} m, a "
            "default that calibration replaces at run time)",
            motion->Height()));
        return false;
    }
    // The finite test is needed beside the comparison, because NaN <= 0 is false and infinity is
    // above 0.
    if (!std::isfinite(*options.height) || *options.height <= 0) {
        engine::Log::Error(
            fmt::format("Set Height: the height must be above 0 m, got {}", *options.height));
        return false;
    }
    // SetHeightScale takes no argument and works from the stored height, so storing comes first. A
    // default model scale of 0.625 with a height of 1.6 m gives a scale of 1.
    motion->SetHeight(*options.height);
    ik->SetHeightScale();
    // Only the log line needs the model; without one the height is still stored and the command
    // succeeds.
    if (animation::Animator* model = ik->myAnim.Get()) {
        const engine::Vector3 scale = model->GetTransform().LocalScale();
        engine::Log::Info(fmt::format(
            "Set Height: \"{}\" scaled to {} (default model scale {} x height {} m); body offset "
            "{} m",
            object.GetScene().PathOf(model->GetGameObject()), scale.y, ik->defaultModelScale.y,
            *options.height, ik->bodyOffset));
    }
    return true;
}

}  // namespace

// Built on the first call and kept until the program ends, so pointers handed out by
// FindEditorCommand stay valid.
const std::vector<EditorCommand>& EditorCommands() {
    static const std::vector<EditorCommand> commands = {
        {"Add IK Script", "add-ik", &AddIKScript},
        {"Generate Rig", "generate", &GenerateRig},
        {"Clear Rig", "clear", &ClearRig},
        {"Set Height", "set-height", &SetHeight},
    };
    return commands;
}

// The match is exact, including case: "set-height" and "Set Height" both find the same entry,
// while "set height" gives nullptr.
const EditorCommand* FindEditorCommand(std::string_view name) {
    for (const EditorCommand& command : EditorCommands()) {
        if (command.name == name || command.label == name) {
            return &command;
        }
    }
    return nullptr;
}

}  // namespace tovra
