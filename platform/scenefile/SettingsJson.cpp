#include "platform/scenefile/SettingsJson.h"

#include "platform/scenefile/JsonSettingsReader.h"
#include "platform/scenefile/JsonSettingsWriter.h"
#include "platform/scenefile/ObjectPathResolver.h"
#include "platform/scenefile/TypeRegistry.h"

namespace scenefile {

bool ReadSettings(const nlohmann::json& object, engine::Reflectable& target,
                  const std::string& pointer, std::vector<LoadError>& errors,
                  const ReadOptions& options) {
    const TypeRegistry& registry =
        options.registry != nullptr ? *options.registry : TypeRegistry::Global();
    ObjectPathResolver sceneResolver(registry, options.scene);
    const ReferenceResolver* resolver = options.resolver;
    if (resolver == nullptr && options.scene != nullptr) {
        resolver = &sceneResolver;
    }
    std::size_t before = errors.size();
    JsonSettingsReader reader(options.file, registry, resolver, errors);
    reader.ReadObject(object, pointer, target);
    return errors.size() == before;
}

nlohmann::json WriteSettings(engine::Reflectable& source, bool withType,
                             const TypeRegistry* registry) {
    JsonSettingsWriter writer(registry != nullptr ? *registry : TypeRegistry::Global());
    return nlohmann::json(writer.WriteObject(source, withType));
}

}  // namespace scenefile
