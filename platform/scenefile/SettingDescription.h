#pragma once
// What a scene author needs to know about one setting of a type: its stored name, what kind of
// value it takes (and, for enums, references, polymorphic objects, records and lists, of what),
// its unit and description as declared with it, and its default as the scene writer writes it.
// Made by SettingsDescriber; read by the catalogue and the JSON Schema of scene files.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace scenefile {

struct SettingDescription {
    enum class Kind {
        Bool,
        Int,
        Float,
        String,
        Vector2,
        Vector3,
        // Euler degrees [x, y, z].
        Rotation,
        Color,
        LayerMask,
        Enum,
        // An object path, with "#Type" for a component; null for none.
        Reference,
        // A polymorphic value with its own "type"; null for none.
        Object,
        Record,
        List,
        // An older key still read on load (a number), upgraded into a current setting.
        FormerKey,
    };

    // Empty for the value at hand (a list's element, a record standing in for its content).
    std::string name;
    Kind kind = Kind::Bool;
    std::string unit;
    std::string description;
    // Enum: the type's name and its values' names.
    std::string enumType;
    std::vector<std::string> enumValues;
    // Reference: the registered name of the target's type ("Transform", "BoxCollider").
    // Object: the registered name of the base every allowed type derives from. Record: the
    // record's type name.
    std::string typeName;
    // Record: its settings. List: one entry, the element.
    std::vector<SettingDescription> children;
    // As the scene writer writes it for a default-made instance; null when it has none (a list
    // element, a former key).
    nlohmann::ordered_json defaultValue;
};

// "float", "Vector3", "reference to Transform", "list of WeightedTransform", ... for listings.
std::string KindText(const SettingDescription& setting);

}  // namespace scenefile
