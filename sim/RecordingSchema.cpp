/*
 * Builds the JSON Schema that describes a recording file. Build writes the root object and a table
 * of definitions, and the helpers above it make the parts: small ones for common shapes, larger
 * ones for poses, inputs, devices and actions. The parts point to each other by definition name
 * through Ref, so a name used there must be one that Build enters in the table. Input, slot and
 * component names and the upper limits come from the program's own tables and constants, not from
 * copies kept here.
 */
#include "sim/RecordingSchema.h"

#include <string>

#include "sim/Devices.h"
#include "sim/Recording.h"
#include "sim/RecordingLoader.h"
#include "tovra/platform/scenefile/SceneSchema.h"
#include "tovra/platform/scenefile/TypeCatalogue.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace sim {

namespace {

using nlohmann::ordered_json;

// Ref("recording.pose") gives {"$ref": "#/definitions/recording.pose"}. Nothing here checks that
// the name exists, so renaming a definition in Build means changing its Ref calls too.
ordered_json Ref(std::string_view name) {
    return {{"$ref", "#/definitions/" + std::string(name)}};
}

ordered_json Described(ordered_json schema, std::string description) {
    schema["description"] = std::move(description);
    return schema;
}

// The schema itself checks only that a time is a number and not negative. The limit set by the
// duration and the order of keys depend on other values in the file, so they are told in the
// description.
ordered_json Time() {
    return Described({{"type", "number"}, {"minimum", 0}},
                     "Seconds from the start of the run, within the duration; keys in time order.");
}

// Equal lower and upper limits fix the length: with a count of 3, [0, 1.6, 0] passes and [0, 1.6]
// does not.
ordered_json Numbers(std::size_t count, ordered_json item) {
    return {
        {"type", "array"}, {"items", std::move(item)}, {"minItems", count}, {"maxItems", count}};
}

// An object that may hold only the listed properties, so a misspelt name is an error instead of
// being ignored. Each required name must also be among the properties, or no object could pass. An
// empty list makes every property optional.
ordered_json Closed(ordered_json properties, std::vector<std::string> required) {
    return {{"type", "object"},
            {"required", std::move(required)},
            {"properties", std::move(properties)},
            {"additionalProperties", false}};
}

// The array form of a step track, such as [{"time": 1, "value": true}, {"time": 2, "value":
// false}]. The value's schema is the only part that differs between kinds of input.
ordered_json Keys(ordered_json value) {
    return {{"type", "array"},
            {"items", Closed({{"time", Ref("recording.time")}, {"value", std::move(value)}},
                             {"time", "value"})}};
}

ordered_json PoseSchema() {
    return Closed(
        {{"time", Ref("recording.time")},
         {"position", Described(Numbers(3, {{"type", "number"}}),
                                "Metres in the space of the rig's camera offset object: a "
                                "standing head is at [0, 0, 0] (m).")},
         {"rotation", Described(Numbers(3, {{"type", "number"}}),
                                "Euler angles [x, y, z], applied z, then x, then y (deg): "
                                "positive x pitches down, positive y turns right, positive z "
                                "rolls to the left.")}},
        {"time", "position", "rotation"});
}

// The switch goes by the same feature type as the one in RecordingPlayer::DriveDevice, so the
// inputs a file may name are of the kinds the player sets. A new kind needs a case in both.
ordered_json Inputs() {
    ordered_json properties = ordered_json::object();
    for (std::size_t i = 0; i < kUsageCount; ++i) {
        const auto usage = static_cast<xr::FeatureUsage>(i);
        switch (xr::FeatureTypeOf(usage)) {
            case xr::FeatureType::Bool:
                properties[InputName(usage)] = Keys({{"type", "boolean"}});
                break;
            case xr::FeatureType::Float:
                properties[InputName(usage)] =
                    Keys({{"type", "number"}, {"minimum", 0}, {"maximum", 1}});
                break;
            // The limits apply to each component by itself, so [1, 1] passes although its length
            // is above 1.
            case xr::FeatureType::Vector2:
                properties[InputName(usage)] =
                    Keys(Numbers(2, {{"type", "number"}, {"minimum", -1}, {"maximum", 1}}));
                break;
            // A usage of another type gets no property, and since additional properties are
            // refused, a file cannot give keys for it.
            default:
                break;
        }
    }
    return Described({{"type", "object"},
                      {"properties", std::move(properties)},
                      {"additionalProperties", false}},
                     "Step values: each holds from its key until the next; before the first, "
                     "buttons are released and axes 0.");
}

ordered_json DeviceSchema(bool hand) {
    ordered_json properties = {
        {"connectedAtStart",
         Described({{"type", "boolean"}, {"default", true}}, "Connected from the first frame.")},
        {"poses", {{"type", "array"}, {"items", Ref("recording.pose")}}},
        {"events",
         {{"type", "array"},
          {"items", Closed({{"time", Ref("recording.time")},
                            {"event", {{"enum", ordered_json::array({"connect", "disconnect"})}}}},
                           {"time", "event"})}}}};
    // Only hands take inputs; the player likewise returns before the inputs for the head.
    if (hand) {
        properties["inputs"] = Ref("recording.inputs");
    }
    // Nothing is required, so an empty object is a valid device.
    return Closed(std::move(properties), {});
}

ordered_json Name(std::string description) {
    return Described({{"type", "string"}, {"minLength", 1}}, std::move(description));
}

// Drawn from the same table as UnitBySlot, so each slot name accepted here also has a rule for its
// unit.
ordered_json SlotNames() {
    ordered_json names = ordered_json::array();
    for (const UnitSlotName& slot : kUnitSlots) {
        names.push_back(std::string(slot.slot));
    }
    return {{"enum", std::move(names)}};
}

// The unit of a setUnit action must be of the slot's family.
ordered_json UnitBySlot() {
    ordered_json cases = ordered_json::array();
    for (const UnitSlotName& slot : kUnitSlots) {
        // One rule per slot, and a rule whose slot does not match has no effect. An "if" on a
        // property also holds when that property is absent, so the slot has to be required by the
        // action's own schema, as setUnit does.
        cases.push_back(
            {{"if", {{"properties", {{"slot", {{"const", std::string(slot.slot)}}}}}}},
             {"then",
              {{"properties", {{"unit", scenefile::SceneSchema::AnyOf(slot.base, false)}}}}}});
    }
    return cases;
}

// Makes one closed schema per kind of action, then joins them so that the value of "action" picks
// the one that applies.
ordered_json Action(const scenefile::TypeCatalogue& catalogue) {
    // Two lists, because invoke takes only types of kind Component, while setEnabled finds a
    // component by a type it is one of and so accepts whatever isComponent marks. Both start as
    // arrays, so that an empty catalogue gives [] and not null.
    ordered_json components = ordered_json::array();
    ordered_json componentsAndBases = ordered_json::array();
    for (const scenefile::TypeDescription& type : catalogue.Types()) {
        if (type.kind == scenefile::TypeDescription::Kind::Component) {
            components.push_back(type.name);
        }
        if (type.info->isComponent) {
            componentsAndBases.push_back(type.name);
        }
    }
    const ordered_json time = Ref("recording.time");
    const ordered_json object = Name("Path of the object, e.g. \"Player\".");
    const ordered_json argument = {{"type", "string"}, {"default", ""}};

    // The unit must be listed here, though only as an object, because a closed schema looks at its
    // own properties and not at those inside allOf. The rules added below then narrow it by slot.
    ordered_json setUnit = Closed({{"time", time},
                                   {"action", {{"const", "setUnit"}}},
                                   {"object", object},
                                   {"slot", SlotNames()},
                                   {"unit", {{"type", "object"}}}},
                                  {"time", "action", "object", "slot", "unit"});
    setUnit["allOf"] = UnitBySlot();
    ordered_json invoke = Closed({{"time", time},
                                  {"action", {{"const", "invoke"}}},
                                  {"object", object},
                                  {"component", {{"enum", components}}},
                                  {"operation", Name("The component's operation, by name.")},
                                  {"argument", argument}},
                                 {"time", "action", "object", "component", "operation"});
    // Settings and operation are both optional, so an action can give either one alone or both
    // together.
    ordered_json configureUnit = Closed(
        {{"time", time},
         {"action", {{"const", "configureUnit"}}},
         {"object", object},
         {"slot", SlotNames()},
         {"settings", Described({{"type", "object"}},
                                "Settings of the unit in the slot, as a scene file stores them.")},
         {"operation", Name("An operation of the unit, called after the settings.")},
         {"argument", argument}},
        {"time", "action", "object", "slot"});

    ordered_json setActive =
        Closed({{"time", time},
                {"action", {{"const", "setActive"}}},
                {"object", object},
                {"active", Described({{"type", "boolean"}}, "The object's own active flag.")}},
               {"time", "action", "object", "active"});
    // Neither component nor slot is in the required list, since either may be the one given. The
    // oneOf below passes when exactly one is present, so an action with neither is refused as
    // well.
    ordered_json setEnabled = Closed(
        {{"time", time},
         {"action", {{"const", "setEnabled"}}},
         {"object", object},
         {"component", Described({{"enum", componentsAndBases}},
                                 "The first component of the object that is one of this type.")},
         {"slot", SlotNames()},
         {"enabled", Described({{"type", "boolean"}}, "On (true) or off.")}},
        {"time", "action", "object", "enabled"});
    // A component or a slot, not both.
    setEnabled["oneOf"] = ordered_json::array({{{"required", ordered_json::array({"component"})}},
                                               {{"required", ordered_json::array({"slot"})}}});
    ordered_json setTimeScale = Closed(
        {{"time", time},
         {"action", {{"const", "setTimeScale"}}},
         {"scale",
          Described(
              {{"type", "number"}, {"minimum", 0}, {"maximum", RecordingLoader::kHighestTimeScale}},
              "Game time per real second: 1 runs at normal speed, 0 "
              "stops game time.")}},
        {"time", "action", "scale"});

    // Each name must equal the "action" constant in its schema, or that action could never pass.
    // The table holds pointers so that the loop can move the schemas out; they must not be used
    // after it.
    const std::pair<const char*, ordered_json*> kinds[] = {
        {"setUnit", &setUnit},     {"invoke", &invoke},         {"configureUnit", &configureUnit},
        {"setActive", &setActive}, {"setEnabled", &setEnabled}, {"setTimeScale", &setTimeScale}};
    ordered_json names = ordered_json::array();
    ordered_json cases = ordered_json::array();
    for (const auto& [name, schema] : kinds) {
        names.push_back(name);
        // For an "invoke" action only the invoke case has a matching "if", so only that schema is
        // applied and its errors are not mixed with those of the other kinds. An unknown action
        // matches no case; the enum below refuses it.
        cases.push_back({{"if", {{"properties", {{"action", {{"const", name}}}}}}},
                         {"then", std::move(*schema)}});
    }
    // This outer object is left open on purpose: it lists only "action", so closing it would
    // refuse "time" and the rest. The schema chosen by the case does the closing.
    return {{"type", "object"},
            {"required", ordered_json::array({"time", "action"})},
            {"properties", {{"action", {{"enum", std::move(names)}}}}},
            {"allOf", std::move(cases)}};
}

}  // namespace

ordered_json RecordingSchema::Build(const scenefile::TypeCatalogue& catalogue) {
    // An ordered_json keeps its keys in the order they are added, so the order of these statements
    // is the order in the output.
    ordered_json schema = ordered_json::object();
    schema["$schema"] = std::string(scenefile::SceneSchema::kDialect);
    schema["title"] = "Tovra recording file";
    schema["description"] =
        "Headset and controller input replayed against a scene, and timed actions on it "
        "(sim/RECORDING.md). JSON with // and /* */ comments.";
    schema["type"] = "object";
    // Only the duration is required: {"duration": 5} is a complete recording with no devices and
    // no actions.
    schema["required"] = ordered_json::array({"duration"});
    ordered_json devices = ordered_json::object();
    for (std::size_t i = 0; i < kDeviceCount; ++i) {
        const auto device = static_cast<sim::Device>(i);
        devices[std::string(DeviceName(device))] =
            Ref(device == sim::Device::Head ? "recording.head" : "recording.hand");
    }
    // The lower limit is exclusive and the upper one inclusive: a duration of 0 is refused, while
    // 0.1 and 86400 pass.
    schema["properties"] = {
        {"duration", Described({{"type", "number"},
                                {"exclusiveMinimum", 0},
                                {"maximum", RecordingLoader::kMaximumDuration}},
                               "Length of the run (s).")},
        {"devices",
         {{"type", "object"}, {"properties", std::move(devices)}, {"additionalProperties", false}}},
        {"actions", {{"type", "array"}, {"items", Ref("recording.action")}}}};
    schema["additionalProperties"] = false;

    // The table starts from the scene file's type definitions, and the recording's own entries
    // join it under a "recording." prefix that sets them apart. Assigning to a name already
    // present would replace that entry.
    ordered_json definitions = scenefile::SceneSchema::TypeDefinitions(catalogue);
    definitions["recording.time"] = Time();
    definitions["recording.pose"] = PoseSchema();
    definitions["recording.inputs"] = Inputs();
    definitions["recording.head"] = DeviceSchema(false);
    definitions["recording.hand"] = DeviceSchema(true);
    definitions["recording.action"] = Action(catalogue);
    schema["definitions"] = std::move(definitions);
    return schema;
}

}  // namespace sim
