#include "tovra/embodiment/EditorCommands.h"

#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/embodiment/TovraIK.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"

namespace tovra {

namespace {

template <class T>
T* Require(engine::GameObject& object, const char* what) {
    T* component = object.GetComponent<T>();
    if (component == nullptr) {
        engine::Log::Error(std::string("\"") + object.Name() + "\" has no " + what);
    }
    return component;
}

bool AddIKScript(engine::GameObject& object) {
    TovraCharacter* rig = Require<TovraCharacter>(object, "TovraCharacter");
    if (rig != nullptr) {
        rig->AddIKRig();
    }
    return rig != nullptr;
}

bool GenerateRig(engine::GameObject& object) {
    TovraIK* ik = Require<TovraIK>(object, "TovraIK");
    if (ik != nullptr) {
        ik->SetupIKRig();
    }
    return ik != nullptr;
}

bool ClearRig(engine::GameObject& object) {
    TovraIK* ik = Require<TovraIK>(object, "TovraIK");
    if (ik != nullptr) {
        ik->ClearIKRig();
    }
    return ik != nullptr;
}

bool SetHeight(engine::GameObject& object) {
    TovraIK* ik = Require<TovraIK>(object, "TovraIK");
    if (ik != nullptr) {
        ik->SetHeightScale();
    }
    return ik != nullptr;
}

}  // namespace

const std::vector<EditorCommand>& EditorCommands() {
    static const std::vector<EditorCommand> commands = {
        {"Add IK Script", "add-ik", &AddIKScript},
        {"Generate Rig", "generate", &GenerateRig},
        {"Clear Rig", "clear", &ClearRig},
        {"Set Height", "set-height", &SetHeight},
    };
    return commands;
}

const EditorCommand* FindEditorCommand(std::string_view name) {
    for (const EditorCommand& command : EditorCommands()) {
        if (command.name == name || command.label == name) {
            return &command;
        }
    }
    return nullptr;
}

}  // namespace tovra
