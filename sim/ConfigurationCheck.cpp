/*
 * Collects warnings for a file that has already been loaded, without running it. A scene is walked
 * from its root transforms, and each live component is asked to describe its own problems. A
 * recording is gone through action by action: setUnit is checked by a trial read of its unit,
 * configureUnit by the names of its keys alone. The helpers append to one list owned by the public
 * method, so warnings keep the order of the walk.
 */
#include "sim/ConfigurationCheck.h"

#include <algorithm>
#include <typeindex>

#include <fmt/format.h>

#include "tovra/platform/engine/ConfigurationProblems.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/JsonValues.h"
#include "tovra/platform/scenefile/ReferenceResolver.h"
#include "tovra/platform/scenefile/SettingsJson.h"
#include "tovra/platform/scenefile/TypeCatalogue.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace sim {

namespace {

// Works depth first: an object's own components are reported before its children, and each child's
// subtree is finished before the next child. Destroyed components are skipped, but no active flag
// is tested here.
void CheckObject(const std::string& file, engine::GameObject& object,
                 const scenefile::TypeRegistry& registry, FileErrors& warnings) {
    const std::string path = object.GetScene().PathOf(object);
    for (const auto& component : object.Components()) {
        if (component->IsDestroyed()) {
            continue;
        }
        engine::ConfigurationProblems problems;
        component->DescribeConfigurationProblems(problems);
        // Named through a plain reference: typeid of a dereferenced smart pointer reads as a
        // side effect to clang.
        const engine::Component& named = *component;
        const std::string type = registry.NameOf(std::type_index(typeid(named)));
        for (const std::string& problem : problems.List()) {
            // The pointer stays empty because the message itself locates the problem by object
            // path and type; ToString then leaves that part out.
            warnings.push_back(FileError{file, "", fmt::format("{}#{}: {}", path, type, problem)});
        }
    }
    for (engine::Transform* child : object.GetTransform().Children()) {
        CheckObject(file, child->GetGameObject(), registry, warnings);
    }
}

// References in a recorded unit name objects of the scene it is run against, which `check`
// does not have; they are taken on trust, everything else is read as the run will read it.
class AnyReference : public scenefile::ReferenceResolver {
public:
    // Reports success without touching the access or the error text, so a reference adds no load
    // error by failing to resolve.
    bool Resolve(std::string_view, engine::ReferenceAccess&, std::string&) const override {
        return true;
    }
};

void CheckSetUnit(const std::string& file, const RecordedAction& action,
                  const scenefile::TypeRegistry& registry, FileErrors& warnings) {
    const AnyReference anyReference;
    std::vector<scenefile::LoadError> errors;
    scenefile::ReadOptions options;
    options.file = file;
    options.registry = &registry;
    options.resolver = &anyReference;
    // The object read is thrown away, as only the errors matter here. The pointer passed in makes
    // them point into the recording: an action at /actions/2 has its unit read under
    // /actions/2/unit.
    scenefile::ReadNewObject(action.unit, action.pointer + "/unit", errors, options);
    for (const scenefile::LoadError& error : errors) {
        warnings.push_back(
            FileError{file, error.pointer, error.message + " (the action would not be applied)"});
    }
}

std::string_view SlotBase(std::string_view slot) {
    for (const UnitSlotName& known : kUnitSlots) {
        if (known.slot == slot) {
            return known.base;
        }
    }
    return {};
}

void CheckConfigureUnit(const std::string& file, const RecordedAction& action,
                        const scenefile::TypeCatalogue& catalogue, FileErrors& warnings) {
    const std::vector<const scenefile::TypeDescription*> units =
        catalogue.InstancesOf(SlotBase(action.slot));
    // With no candidate units the search below would find no declaration for any key and warn
    // about all of them, so the check ends here. Settings that are not an object have no keys to
    // go through.
    if (units.empty() || !action.settings.is_object()) {
        return;
    }
    for (auto item = action.settings.begin(); item != action.settings.end(); ++item) {
        const std::string& key = item.key();
        // One declaring unit is enough: a key known to one of three candidates passes even if the
        // other two lack it. The values are not looked at.
        const bool declared = std::any_of(units.begin(), units.end(), [&](const auto* unit) {
            return std::any_of(unit->settings.begin(), unit->settings.end(),
                               [&](const auto& setting) { return setting.name == key; });
        });
        if (!declared) {
            // The key is escaped because a JSON pointer reserves "/" and "~": a key "a/b" has to
            // appear as "a~1b" to stay one token.
            warnings.push_back(FileError{
                file,
                action.pointer + "/settings/" + scenefile::json_values::EscapePointerToken(key),
                fmt::format("unknown key \"{}\" for any {} unit ({}) (the action would not be "
                            "applied)",
                            key, action.slot, SlotBase(action.slot))});
        }
    }
}

}  // namespace

FileErrors ConfigurationCheck::ForScene(const std::string& file, engine::Scene& scene,
                                        const scenefile::TypeRegistry& registry) {
    FileErrors warnings;
    for (engine::Transform* root : scene.RootTransforms()) {
        CheckObject(file, root->GetGameObject(), registry, warnings);
    }
    return warnings;
}

FileErrors ConfigurationCheck::ForRecording(const std::string& file, const Recording& recording,
                                            const scenefile::TypeRegistry& registry) {
    FileErrors warnings;
    const scenefile::TypeCatalogue catalogue(registry);
    for (const RecordedAction& action : recording.actions) {
        if (action.kind == ActionKind::SetUnit) {
            CheckSetUnit(file, action, registry, warnings);
        } else if (action.kind == ActionKind::ConfigureUnit) {
            CheckConfigureUnit(file, action, catalogue, warnings);
        }
    }
    return warnings;
}

std::string ConfigurationCheck::ToString(const FileError& warning) {
    return warning.pointer.empty()
               ? fmt::format("{}: warning: {}", warning.file, warning.message)
               : fmt::format("{}: warning: {}: {}", warning.file, warning.pointer, warning.message);
}

}  // namespace sim
