#pragma once
// One registered type as a scene author sees it: its name and kind, what it is for, the
// registered types it is an instance of, and every setting it declares. Made by TypeCatalogue
// from the registry and the settings' own declarations.

#include <string>
#include <vector>

#include "tovra/platform/scenefile/SettingDescription.h"

namespace scenefile {

struct TypeInfo;

struct TypeDescription {
    enum class Kind {
        // Goes into an object's "components".
        Component,
        // A value with its own "type" in a setting (a unit, an input source, an instruction...),
        // or a record a setting holds.
        Value,
        // Names a family of types; a file names one of them instead.
        Base,
    };

    const TypeInfo* info = nullptr;
    std::string name;
    Kind kind = Kind::Value;
    std::string description;
    // Registered types this one is an instance of (its bases), by name.
    std::vector<std::string> bases;
    std::vector<SettingDescription> settings;
};

std::string_view KindName(TypeDescription::Kind kind);

}  // namespace scenefile
