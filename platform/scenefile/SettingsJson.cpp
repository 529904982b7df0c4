/*
 * Connects single Reflectables to the JSON reader and writer used for scene files. ReadSettings
 * chooses registry and reference resolver from the options and fills an existing object.
 * ReadNewObject checks the "type" key, creates the instance and passes it on to ReadSettings, so
 * both report problems through the same error list.
 */
#include "tovra/platform/scenefile/SettingsJson.h"

#include "tovra/platform/scenefile/JsonSettingsReader.h"
#include "tovra/platform/scenefile/JsonSettingsWriter.h"
#include "tovra/platform/scenefile/JsonValues.h"
#include "tovra/platform/scenefile/ObjectPathResolver.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace scenefile {

bool ReadSettings(const nlohmann::json& object, engine::Reflectable& target,
                  const std::string& pointer, std::vector<LoadError>& errors,
                  const ReadOptions& options) {
    const TypeRegistry& registry =
        options.registry != nullptr ? *options.registry : TypeRegistry::Global();
    // Built even without a scene, but used only when there is one. It lives on this stack frame
    // because the reader works with a pointer to it.
    ObjectPathResolver sceneResolver(registry, options.scene);
    const ReferenceResolver* resolver = options.resolver;
    if (resolver == nullptr && options.scene != nullptr) {
        resolver = &sceneResolver;
    }
    // errors may already hold entries from earlier calls, so success is judged by growth: with 2
    // before and 3 after, the result is false.
    std::size_t before = errors.size();
    JsonSettingsReader reader(options.file, registry, resolver, errors);
    reader.ReadObject(object, pointer, target);
    return errors.size() == before;
}

std::unique_ptr<engine::Reflectable> ReadNewObject(const nlohmann::json& object,
                                                   const std::string& pointer,
                                                   std::vector<LoadError>& errors,
                                                   const ReadOptions& options) {
    const TypeRegistry& registry =
        options.registry != nullptr ? *options.registry : TypeRegistry::Global();
    // Records the error and yields nullptr, so each check below can report and leave in one return
    // statement.
    auto fail = [&](const std::string& at, std::string message) {
        errors.push_back(LoadError{options.file, at, std::move(message)});
        return nullptr;
    };
    if (!object.is_object()) {
        return fail(pointer,
                    "expected an object with a \"type\", got " + json_values::Describe(object));
    }
    auto type = object.find("type");
    if (type == object.end()) {
        return fail(pointer, "expected an object with a \"type\", got an object without one");
    }
    if (!type->is_string()) {
        return fail(pointer + "/type",
                    "expected a type name (a string), got " + json_values::Describe(*type));
    }
    const std::string& name = type->get_ref<const std::string&>();
    const TypeInfo* info = registry.Find(name);
    if (info == nullptr) {
        return fail(pointer + "/type", "unknown type \"" + name + "\"");
    }
    // Some types are registered without a create function, for instance those that only serve as a
    // base; calling an empty one would throw.
    if (!info->create) {
        return fail(pointer + "/type", name + " cannot be created on its own");
    }
    std::unique_ptr<engine::Reflectable> created = info->create();
    // On failure the new instance is destroyed here, so a caller never receives a half-read
    // object.
    if (!ReadSettings(object, *created, pointer, errors, options)) {
        return nullptr;
    }
    return created;
}

nlohmann::ordered_json WriteSettings(engine::Reflectable& source, bool withType,
                                     const TypeRegistry* registry) {
    JsonSettingsWriter writer(registry != nullptr ? *registry : TypeRegistry::Global());
    return writer.WriteObject(source, withType);
}

}  // namespace scenefile
