/*
 * Writes a JSON Schema for scene files from the catalogue of types, so that an editor can complete
 * and check them. Build sets up the top level and collects the definitions: one for each type that
 * is not a base, one family for components and for each base a setting names, and one for scene
 * objects. ValueSchema maps a single setting to its schema and works with ObjectOfSettings to
 * descend into records. Definitions refer to each other by "$ref", which lets types and objects
 * nest without being expanded endlessly.
 */
#include "tovra/platform/scenefile/SceneSchema.h"

#include <set>
#include <string>

#include "tovra/platform/scenefile/TypeCatalogue.h"

namespace scenefile {

namespace {

using nlohmann::ordered_json;
using Kind = SettingDescription::Kind;

std::string DefinitionRef(std::string_view name) {
    return "#/definitions/" + std::string(name);
}

// The suffix keeps a family apart from the definition of a single type: "Component" becomes
// "Component.any".
std::string FamilyName(std::string_view base) {
    return std::string(base) + ".any";
}

// Only numbers: the reader refuses the "NaN", "Infinity" and "-Infinity" strings the writer
// gives values that are not finite, so a file an editor passes also loads.
ordered_json Number() {
    return ordered_json{{"type", "number"}};
}

// Equal bounds fix the length, as 3 and 3 do for a vector; differing ones make the last numbers
// optional.
ordered_json Numbers(ordered_json item, std::size_t least, std::size_t most) {
    return ordered_json{
        {"type", "array"}, {"items", std::move(item)}, {"minItems", least}, {"maxItems", most}};
}

// "Top speed on the ground. (m/s)": the unit where editors show descriptions.
std::string DescriptionWithUnit(const SettingDescription& setting) {
    // A setting with unit "m/s" and no description gives just "(m/s)", without a leading space.
    std::string text = setting.description;
    if (!setting.unit.empty()) {
        text += (text.empty() ? "(" : " (") + setting.unit + ")";
    }
    return text;
}

// With a type name, the object also accepts "type" and "state". Records pass an empty name and get
// neither, because their place in the file already tells what they are.
ordered_json ObjectOfSettings(const std::vector<SettingDescription>& settings,
                              std::string_view typeName) {
    // A record standing in for the value at hand is that value.
    for (const SettingDescription& setting : settings) {
        // An unnamed setting has no key to be stored under, so its schema replaces the whole
        // object and other settings in the list are ignored.
        if (setting.name.empty()) {
            return SceneSchema::ValueSchema(setting);
        }
    }
    // ordered_json keeps insertion order, so "type" comes first and the settings follow in
    // catalogue order.
    ordered_json properties = ordered_json::object();
    if (!typeName.empty()) {
        properties["type"] = ordered_json{{"const", std::string(typeName)}};
    }
    for (const SettingDescription& setting : settings) {
        properties[setting.name] = SceneSchema::ValueSchema(setting);
    }
    if (!typeName.empty()) {
        // Unknown keys are refused below, so without this entry a dumped scene would be marked as
        // wrong.
        properties["state"] = {{"type", "object"},
                               {"description",
                                "Run-time state, as tovra-sim run --dump-scene writes it; not read "
                                "when the file is loaded."}};
    }
    return ordered_json{
        {"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
}

// Any of `types`, told apart by their "type": the name list lets editors complete it, and each
// name then checks the rest against that type's definition.
ordered_json Family(const std::vector<const TypeDescription*>& types, std::string description) {
    ordered_json names = ordered_json::array();
    ordered_json cases = ordered_json::array();
    for (const TypeDescription* type : types) {
        names.push_back(type->name);
        // In JSON Schema an "if" on a property also holds when that property is absent. An object
        // without a "type" would then be checked against every case, but "required" already
        // rejects it.
        cases.push_back(ordered_json{{"if", {{"properties", {{"type", {{"const", type->name}}}}}}},
                                     {"then", {{"$ref", DefinitionRef(type->name)}}}});
    }
    // Other keys are not forbidden at this level, since only "type" is known here. The definition
    // chosen by the matching case refuses keys that do not belong.
    ordered_json family = ordered_json{{"description", std::move(description)},
                                       {"type", "object"},
                                       {"required", ordered_json::array({"type"})},
                                       {"properties", {{"type", {{"enum", std::move(names)}}}}}};
    // JSON Schema requires "allOf" to hold at least one entry, so it is left out when there are no
    // types.
    if (!cases.empty()) {
        family["allOf"] = std::move(cases);
    }
    return family;
}

// Every base a setting names, so that each gets its family definition.
void CollectBases(const std::vector<SettingDescription>& settings, std::set<std::string>& bases) {
    for (const SettingDescription& setting : settings) {
        if (setting.kind == Kind::Object) {
            bases.insert(setting.typeName);
        }
        // Going through the children finds bases inside records and lists too. The set drops
        // repeats and keeps the families in sorted order.
        CollectBases(setting.children, bases);
    }
}

ordered_json Transform() {
    // Each property receives its own copy of this schema, so the descriptions added below do not
    // overwrite one another.
    ordered_json vector = Numbers(Number(), 3, 3);
    ordered_json properties = ordered_json::object();
    properties["position"] = vector;
    properties["position"]["description"] = "Position relative to the parent (m).";
    properties["rotation"] = vector;
    properties["rotation"]["description"] =
        "Euler angles relative to the parent, [x, y, z], applied z, then x, then y (deg). "
        "Positive x pitches forward down, positive y turns forward toward right.";
    properties["scale"] = vector;
    properties["scale"]["description"] = "Scale relative to the parent.";
    return ordered_json{
        {"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
}

// Mirrors what LoadObject accepts: the same six keys, a layer from 0 to 31 and "name" as the only
// required one. A key added to the loader has to be added here as well, or editors will reject it.
ordered_json SceneObject() {
    ordered_json properties = ordered_json::object();
    properties["name"] = {{"type", "string"},
                          {"description",
                           "The object's name; paths of names from a root object name it in "
                           "references (\"Player/Camera Offset/Main Camera\")."}};
    properties["layer"] = {{"type", "integer"},
                           {"minimum", 0},
                           {"maximum", 31},
                           {"default", 0},
                           {"description", "Physics and ray layer, 0 to 31."}};
    properties["active"] = {
        {"type", "boolean"},
        {"default", true},
        {"description", "Whether the object is on; its children are off while it is off."}};
    properties["transform"] = Transform();
    properties["components"] = {{"type", "array"},
                                {"items", {{"$ref", DefinitionRef("Component.any")}}}};
    // Points back to the definition that Build stores this very schema under, which allows
    // children at any depth. The loader's depth limit is not expressed here.
    properties["children"] = {{"type", "array"}, {"items", {{"$ref", DefinitionRef("Object")}}}};
    return ordered_json{{"type", "object"},
                        {"required", ordered_json::array({"name"})},
                        {"properties", std::move(properties)},
                        {"additionalProperties", false}};
}

}  // namespace

// The switch chooses the shape of the value; the description and default are then added in the
// same way for every kind. Records and lists lead back into this function for their parts.
ordered_json SceneSchema::ValueSchema(const SettingDescription& setting) {
    ordered_json schema;
    switch (setting.kind) {
        case Kind::Bool:
            schema = {{"type", "boolean"}};
            break;
        case Kind::Int:
            schema = {{"type", "integer"}};
            break;
        case Kind::Float:
        case Kind::FormerKey:
            schema = Number();
            break;
        case Kind::String:
            schema = {{"type", "string"}};
            break;
        case Kind::Vector2:
            schema = Numbers(Number(), 2, 2);
            break;
        case Kind::Vector3:
            schema = Numbers(Number(), 3, 3);
            break;
        case Kind::Rotation:
            schema = Numbers(Number(), 3, 3);
            break;
        case Kind::Color:
            // Three numbers are enough; the fourth may be left out.
            schema = Numbers(Number(), 3, 4);
            break;
        case Kind::LayerMask:
            // Either one integer or a list of layer numbers. The integer range covers both signed
            // and unsigned 32-bit values, so a mask with only its top bit set passes as
            // -2147483648 or as 2147483648.
            schema = {
                {"anyOf",
                 ordered_json::array(
                     {{{"type", "integer"}, {"minimum", -2147483648LL}, {"maximum", 4294967295LL}},
                      {{"type", "array"},
                       {"items", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}}}})}};
            break;
        case Kind::Enum:
            // Accepts one of the listed names or any integer; the integer is not checked against
            // the known values.
            schema = {{"anyOf", ordered_json::array(
                                    {{{"enum", setting.enumValues}}, {{"type", "integer"}}})}};
            break;
        case Kind::Reference:
            // A schema cannot tell whether a path leads anywhere, so any string passes and the
            // expected form is explained in the description below.
            schema = {{"type", ordered_json::array({"string", "null"})}};
            break;
        case Kind::Object:
            schema = AnyOf(setting.typeName, true);
            break;
        case Kind::Record:
            schema = ObjectOfSettings(setting.children, "");
            break;
        case Kind::List:
            schema = {{"type", "array"}};
            // The first child describes every element. Without one, the list accepts elements of
            // any kind.
            if (!setting.children.empty()) {
                schema["items"] = ValueSchema(setting.children[0]);
            }
            break;
    }
    std::string description = DescriptionWithUnit(setting);
    if (setting.kind == Kind::Reference) {
        description += std::string(description.empty() ? "" : " ") + "A " + setting.typeName +
                       ": an object path from a root object, with \"#Type\" after it for a "
                       "component; null for none.";
    } else if (setting.kind == Kind::FormerKey) {
        description += std::string(description.empty() ? "" : " ") +
                       "An older key, still read when a file is loaded.";
    }
    if (!description.empty()) {
        schema["description"] = std::move(description);
    }
    // A null default normally means that none is known, but for references and objects null is a
    // real value and is written out. Unnamed settings, such as a value standing in for its record,
    // and former keys get no default.
    if (!setting.defaultValue.is_null() || setting.kind == Kind::Reference ||
        setting.kind == Kind::Object) {
        if (!setting.name.empty() && setting.kind != Kind::FormerKey) {
            schema["default"] = setting.defaultValue;
        }
    }
    return schema;
}

// AnyOf("Component", false) refers to "#/definitions/Component.any". With nullable set, the
// reference is wrapped so that null passes as well.
ordered_json SceneSchema::AnyOf(std::string_view base, bool nullable) {
    ordered_json family = {{"$ref", DefinitionRef(FamilyName(base))}};
    if (!nullable) {
        return family;
    }
    return {{"anyOf", ordered_json::array({{{"type", "null"}}, std::move(family)})}};
}

ordered_json SceneSchema::TypeDefinitions(const TypeCatalogue& catalogue) {
    ordered_json definitions = ordered_json::object();
    std::set<std::string> bases;
    std::vector<const TypeDescription*> components;
    for (const TypeDescription& type : catalogue.Types()) {
        // Bases get no definition under their own name; a setting that refers to one goes through
        // its family instead.
        if (type.kind == TypeDescription::Kind::Base) {
            continue;
        }
        ordered_json definition = ObjectOfSettings(type.settings, type.name);
        if (!type.description.empty()) {
            definition["description"] = type.description;
        }
        definitions[type.name] = std::move(definition);
        CollectBases(type.settings, bases);
        if (type.kind == TypeDescription::Kind::Component) {
            components.push_back(&type);
        }
    }
    // Added even if the catalogue has no component types, because the scene object's "components"
    // refers to it.
    definitions[FamilyName("Component")] =
        Family(components, "A component: its \"type\" and its settings.");
    for (const std::string& base : bases) {
        definitions[FamilyName(base)] =
            Family(catalogue.InstancesOf(base),
                   "A " + base + ": its \"type\" (one of the names listed) and its settings.");
    }
    return definitions;
}

// The top level accepts only "objects", as LoadSession::Run does.
ordered_json SceneSchema::Build(const TypeCatalogue& catalogue) {
    ordered_json schema = ordered_json::object();
    schema["$schema"] = std::string(kDialect);
    schema["title"] = "Tovra scene file";
    schema["description"] =
        "Objects with their names, layers, active flags, transforms, components and children. "
        "JSON with // and /* */ comments.";
    schema["type"] = "object";
    schema["required"] = ordered_json::array({"objects"});
    schema["properties"] = {
        {"objects", {{"type", "array"}, {"items", {{"$ref", "#/definitions/Object"}}}}}};
    schema["additionalProperties"] = false;
    ordered_json definitions = TypeDefinitions(catalogue);
    // Set after the type definitions are complete, so the scene object keeps this name even if a
    // type shares it.
    definitions["Object"] = SceneObject();
    schema["definitions"] = std::move(definitions);
    return schema;
}

}  // namespace scenefile
