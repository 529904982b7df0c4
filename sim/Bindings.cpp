/*
 * Connects the simulator's seams to the engine, physics, character and player layers.
 * DefaultBindings fills a Bindings value with functions that receive the scene on each call, so
 * none of them holds on to one. The unit functions share a pattern: find the object's character,
 * resolve the slot by name, then read JSON settings or call the character. Failures come back as a
 * false result with a message, or as a list of file errors, for the caller to report.
 */
#include "sim/Bindings.h"

#include <fmt/format.h>

#include "scenes/NewScene.h"
#include "sim/ColliderMap.h"
#include "sim/InputEventWatcher.h"
#include "sim/PlayerProbe.h"
#include "sim/PlayerWatcher.h"
#include "sim/ReplayScene.h"
#include "sim/SceneWatcher.h"
#include "sim/XRDeviceDriver.h"
#include "tovra/SystemTypes.h"
#include "tovra/embodiment/EditorCommands.h"
#include "tovra/embodiment/TovraAvatar.h"
#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/Condition.h"
#include "tovra/platform/characters/Instruction.h"
#include "tovra/platform/characters/Unit.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/PhysicsWorld.h"
#include "tovra/platform/scenefile/SceneLoader.h"
#include "tovra/platform/scenefile/SceneWriter.h"
#include "tovra/platform/scenefile/SettingsJson.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace sim {

namespace {

// Puts the unit into the character's slot through the framework, which disposes the old unit
// and starts the new one. The unit's settings are read as a scene file's polymorphic setting,
// with references resolved in the running scene.
characters::Unit* UnitInSlot(characters::Character& character, std::string_view slot) {
    // Slot names are matched exactly, case included, and an unknown name gives nullptr just as an
    // empty slot does. SetUnit compares the same five names, so a new slot has to be added in both
    // places.
    if (slot == "player") {
        return character.Player();
    }
    if (slot == "motion") {
        return character.Motion();
    }
    if (slot == "driver") {
        return character.Driver();
    }
    if (slot == "facing") {
        return character.Facing();
    }
    if (slot == "animation") {
        return character.Animation();
    }
    return nullptr;
}

// The unit in the slot of the object's character; nullptr with the reason in `error`.
characters::Unit* UnitOf(engine::GameObject& object, std::string_view slot, std::string& error,
                         characters::Character** owner = nullptr) {
    auto* character = object.GetComponent<characters::Character>();
    if (character == nullptr) {
        error = fmt::format("\"{}\" has no character", object.Name());
        return nullptr;
    }
    // An unknown slot and a slot with nothing in it give the same message, since UnitInSlot
    // returns nullptr for both.
    characters::Unit* unit = UnitInSlot(*character, slot);
    if (unit == nullptr) {
        error = fmt::format("\"{}\" has no {} unit", object.Name(), slot);
    }
    if (owner != nullptr) {
        *owner = character;
    }
    return unit;
}

// Changes the unit already in the slot instead of replacing it. Settings are read first so that
// the operation runs with the new values; if the operation is then refused, the result is false
// but the settings already read stay in place.
bool ConfigureUnit(engine::GameObject& object, std::string_view slot,
                   const nlohmann::json& settings, std::string_view operation,
                   std::string_view argument, std::string& error) {
    characters::Unit* unit = UnitOf(object, slot, error);
    if (unit == nullptr) {
        return false;
    }
    // Null or empty settings skip the reading, which lets an action call an operation alone.
    if (settings.is_object() && !settings.empty()) {
        std::vector<scenefile::LoadError> errors;
        scenefile::ReadOptions options;
        // References in the settings are looked up in the scene the object lives in.
        options.scene = &object.GetScene();
        if (!scenefile::ReadSettings(settings, *unit, "/settings", errors, options)) {
            // Only the first error is passed on, as its JSON pointer and message, because the
            // caller has room for one reason.
            error = errors.empty() ? "the settings are not valid"
                                   : fmt::format("{}: {}", errors[0].pointer, errors[0].message);
            return false;
        }
    }
    if (!operation.empty() && !unit->InvokeOperation(operation, argument)) {
        error = fmt::format("the {} unit has no operation \"{}\"", slot, operation);
        return false;
    }
    return true;
}

bool EnableUnit(engine::GameObject& object, std::string_view slot, bool enabled,
                std::string& error) {
    characters::Character* character = nullptr;
    characters::Unit* unit = UnitOf(object, slot, error, &character);
    if (unit == nullptr) {
        return false;
    }
    // The switch goes through the character rather than the unit, which is why UnitOf also hands
    // back the owner.
    character->SetUnitEnabled(*unit, enabled);
    return true;
}

// Builds and fully reads the new unit before touching the character, so an unknown type, bad
// settings or a wrong slot leaves the old unit where it was. The checks run in that order: with
// both a bad type and a bad slot, the type is the one reported.
bool SetUnit(engine::GameObject& object, std::string_view slot, const nlohmann::json& unit,
             std::string& error) {
    auto* character = object.GetComponent<characters::Character>();
    if (character == nullptr) {
        error = fmt::format("\"{}\" has no character", object.Name());
        return false;
    }
    const std::string type = unit.value("type", std::string());
    std::unique_ptr<engine::Reflectable> created = scenefile::TypeRegistry::Global().Create(type);
    if (!created) {
        error = fmt::format("no unit type \"{}\"", type);
        return false;
    }
    std::vector<scenefile::LoadError> errors;
    scenefile::ReadOptions options;
    options.scene = &object.GetScene();
    if (!scenefile::ReadSettings(unit, *created, "/unit", errors, options)) {
        error = errors.empty() ? "the unit's settings are not valid"
                               : fmt::format("{}: {}", errors[0].pointer, errors[0].message);
        return false;
    }
    // U is deduced from the setter's parameter, so each slot brings its own required unit class.
    // The cast then tests the created object against that class, and a unit of another kind, such
    // as a motion unit offered to the driver slot, is refused with a message.
    auto install = [&]<class U>(void (characters::Character::*set)(std::unique_ptr<U>)) {
        auto* typed = dynamic_cast<U*>(created.get());
        if (typed == nullptr) {
            error = fmt::format("{} is not a {} unit", type, slot);
            return false;
        }
        // Ownership passes from the Reflectable pointer to one of type U. The release must come
        // after the cast has succeeded; on the failure path created still owns the object and
        // deletes it.
        created.release();
        (character->*set)(std::unique_ptr<U>(typed));
        return true;
    };
    if (slot == "player") {
        return install(&characters::Character::SetPlayer);
    }
    if (slot == "motion") {
        return install(&characters::Character::SetMotion);
    }
    if (slot == "driver") {
        return install(&characters::Character::SetDriver);
    }
    if (slot == "facing") {
        return install(&characters::Character::SetFacing);
    }
    if (slot == "animation") {
        return install(&characters::Character::SetAnimation);
    }
    error = fmt::format("no unit slot \"{}\"", slot);
    return false;
}

// Units name themselves through ToString, instructions through their title and conditions
// through their summary, each as a default-made instance shows it.
std::string DisplayName(const scenefile::TypeInfo& type) {
    // A type without a factory cannot be made here, so it has no display name.
    if (!type.create) {
        return {};
    }
    std::unique_ptr<engine::Reflectable> instance = type.create();
    // The three kinds are tried in turn and the first that fits names the type; anything else gets
    // an empty name. The instance lives just for this call, so the text has to be returned by
    // value.
    if (const auto* unit = dynamic_cast<const characters::Unit*>(instance.get())) {
        return unit->ToString();
    }
    if (const auto* instruction = dynamic_cast<const characters::Instruction*>(instance.get())) {
        return instruction->Title();
    }
    if (const auto* condition = dynamic_cast<const characters::Condition*>(instance.get())) {
        return condition->Summary();
    }
    return {};
}

// The player rig (the player instance of this scene) wears the avatar in place of its model.
FileErrors WearAvatar(engine::Scene& scene, const std::string& avatarFile) {
    tovra::TovraCharacter* rig = tovra::TovraCharacter::playerInstance.Get();
    // The instance pointer is shared by the whole program, so a rig that belongs to another scene
    // is treated as no rig at all.
    if (rig == nullptr || &rig->GetScene() != &scene) {
        return {FileError{avatarFile, "", "cannot be worn: the scene has no player rig"}};
    }
    engine::GameObject& player = rig->GetGameObject();
    auto* avatar = player.GetComponent<tovra::TovraAvatar>();
    // An avatar component already on the player is reused, so the rig does not collect a second
    // one.
    if (avatar == nullptr) {
        avatar = &player.AddComponent<tovra::TovraAvatar>();
    }
    // Apply takes no file argument, so the path has to be set on the component before the call.
    avatar->avatarFile = avatarFile;
    if (!avatar->Apply()) {
        return {FileError::From(avatar->Error())};
    }
    return {};
}

}  // namespace

Bindings DefaultBindings() {
    Bindings bindings;
    bindings.registerTypes = [](scenefile::TypeRegistry& registry) {
        // Every layer's types, then the system's own.
        tovra::RegisterAllTypes(registry);
    };

    // Passes on every load error in the order found; an empty list means the scene loaded.
    bindings.loadScene = [](std::string_view text, const std::string& file, engine::Scene& scene) {
        const scenefile::LoadResult result = scenefile::SceneLoader().Load(scene, text, file);
        FileErrors errors;
        for (const scenefile::LoadError& error : result.errors) {
            errors.push_back(FileError::From(error));
        }
        return errors;
    };
    // Differs from writeScene below by WithState, which adds run-time state to the text. Neither
    // reports a failure, so the error parameter goes unnamed.
    bindings.dumpScene = [](engine::Scene& scene, std::string& text, std::string&) {
        text = scenefile::SceneWriter().WithState().Write(scene);
        return true;
    };
    bindings.writeScene = [](engine::Scene& scene, std::string& text, std::string&) {
        text = scenefile::SceneWriter().Write(scene);
        return true;
    };

    bindings.makeDeviceDriver = [](engine::Scene& scene, EventLog& events) {
        return std::make_unique<XRDeviceDriver>(scene, events);
    };

    // Expects a loaded scene, as the probe and watchers attach to what is in it. The observers are
    // added in a fixed order: scene, input events, then the player.
    bindings.bindScene = [](RunContext& context) {
        context.traceSource = PlayerProbe::Attach(context.scene, context.events);
        context.observers.push_back(std::make_unique<SceneWatcher>(context.scene, context.events));
        context.observers.push_back(
            std::make_unique<InputEventWatcher>(context.events, scenefile::TypeRegistry::Global()));
        // Attach may give nothing, and a null observer must not enter the list.
        if (auto player = PlayerWatcher::Attach(context.scene, context.events)) {
            context.observers.push_back(std::move(player));
        }
    };

    // A scene without a physics world has no such fault to report. Otherwise the world's own text
    // opens the message: "Crate" would become "Crate turned non-finite in a physics step".
    bindings.sceneFault = [](engine::Scene& scene) -> std::string {
        const physics::PhysicsWorld* world = scene.FindSystem<physics::PhysicsWorld>();
        if (world == nullptr || world->NonFiniteState().empty()) {
            return {};
        }
        return world->NonFiniteState() + " turned non-finite in a physics step";
    };

    bindings.describeReplay = ReplayScene::Describe;
    bindings.wearAvatar = WearAvatar;

    // Collider shapes go straight into the list, while the player's gizmos are drawn as debug
    // lines; a scene with no player character gets the shapes alone.
    bindings.mapGeometry = [](engine::Scene& scene, std::vector<MapShape>& shapes) {
        ColliderMap::Collect(scene, shapes);
        // The player character's own debug drawing (its units, the interaction mode's reach)
        // as it stands at the end, drawn through the debug lines the map records.
        if (characters::Character* player = characters::Character::PlayerCharacter(scene)) {
            player->OnDrawGizmosSelected();
        }
    };

    bindings.setUnit = SetUnit;
    bindings.configureUnit = ConfigureUnit;
    bindings.enableUnit = EnableUnit;
    bindings.displayName = DisplayName;

    // Commands are keyed by label, and emplace keeps the first entry if a label comes twice. Each
    // closure copies the command's run member, so it does not depend on the loop variable. The
    // scene argument is ignored because the object is enough, and a height that was not given is
    // passed on as an empty optional.
    for (const tovra::EditorCommand& command : tovra::EditorCommands()) {
        bindings.editorCommands.emplace(
            std::string(command.label),
            [run = command.run](engine::Scene&, engine::GameObject& object,
                                const EditorCommandArguments& arguments) {
                return run(object, tovra::EditorCommandOptions{arguments.height});
            });
    }

    bindings.newScene = playground::NewScene::Write;
    // Copies each part's name and description into the bindings, so callers can list the parts
    // without knowing the NewScene types.
    for (const playground::NewScenePart& part : playground::NewScene::Parts()) {
        bindings.newSceneParts.emplace_back(part.name, part.what);
    }

    // The player rig's objects, for scenes without a player character.
    bindings.tracePaths =
        TracePaths{"Player", "Player/Camera Offset/Main Camera",
                   "Player/Camera Offset/Left Controller", "Player/Camera Offset/Right Controller"};
    return bindings;
}

}  // namespace sim
