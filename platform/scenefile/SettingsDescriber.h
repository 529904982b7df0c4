#pragma once
// Describes the settings a Reflectable declares (SettingDescription), for the catalogue and the
// JSON Schema of scene files: walks DescribeSettings once with a visitor that records each
// setting's kind, unit and description, and pairs them with the defaults the scene writer
// writes. Lists are looked into by growing an empty one to a single element for the walk, so
// the instance given should be a throwaway default-made one.

#include <vector>

#include "tovra/platform/engine/Reflectable.h"
#include "tovra/platform/scenefile/SettingDescription.h"

namespace scenefile {

class TypeRegistry;

class SettingsDescriber {
public:
    static std::vector<SettingDescription> Describe(engine::Reflectable& instance,
                                                    const TypeRegistry& registry);
};

}  // namespace scenefile
