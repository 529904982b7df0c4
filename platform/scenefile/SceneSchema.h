#pragma once
// The JSON Schema (draft-07) of scene files, made from the type catalogue: every component and
// every value type with its settings, their forms, units, descriptions and defaults, so editors
// can complete and check scene files. The definitions of the types are shared with other
// schemas that hold scene values (a recording's units).

#include <string_view>

#include <nlohmann/json.hpp>

#include "tovra/platform/scenefile/SettingDescription.h"

namespace scenefile {

class TypeCatalogue;

class SceneSchema {
public:
    static constexpr std::string_view kDialect = "http://json-schema.org/draft-07/schema#";

    // The whole schema of a scene file.
    static nlohmann::ordered_json Build(const TypeCatalogue& catalogue);

    // One definition per creatable type (under its name) and per family of types a setting can
    // hold (under "<Base>.any"), for a schema's "definitions".
    static nlohmann::ordered_json TypeDefinitions(const TypeCatalogue& catalogue);

    // A reference to the definition of "any type that is a `base`" (or null, when `nullable`).
    static nlohmann::ordered_json AnyOf(std::string_view base, bool nullable);

    // The schema of one setting's value.
    static nlohmann::ordered_json ValueSchema(const SettingDescription& setting);
};

}  // namespace scenefile
