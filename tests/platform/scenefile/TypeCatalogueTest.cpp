// The catalogue and the JSON Schema made from the types' own declarations, and the "did you
// mean" suggestions of file errors.

#include <gtest/gtest.h>

#include "tests/platform/scenefile/SceneTestTypes.h"
#include "tovra/platform/scenefile/NearestName.h"
#include "tovra/platform/scenefile/SceneSchema.h"
#include "tovra/platform/scenefile/TypeCatalogue.h"

namespace {

using namespace scenefile_test;
using Kind = scenefile::SettingDescription::Kind;
using nlohmann::ordered_json;

// Gives each test a registry of its own, so that none depends on what another has registered.
scenefile::TypeRegistry TestRegistry() {
    scenefile::TypeRegistry registry;
    RegisterTestTypes(registry);
    return registry;
}

// Returns a reference into the list passed in, so that list must outlive the result.
const scenefile::SettingDescription& Setting(const std::vector<scenefile::SettingDescription>& all,
                                             const std::string& name) {
    for (const scenefile::SettingDescription& setting : all) {
        if (setting.name == name) {
            return setting;
        }
    }
    // Throws so that a missing setting fails the test with its name, as there is no null reference
    // to return.
    throw std::runtime_error("no setting " + name);
}

// The expected defaults are the member initialisers in SceneTestTypes.h, so a change there has to
// be repeated here.
TEST(TypeCatalogue, DescribesEveryTypeWithItsSettingsUnitsAndDefaults) {
    const scenefile::TypeRegistry registry = TestRegistry();
    const scenefile::TypeCatalogue catalogue(registry);
    ASSERT_EQ(catalogue.Types().size(), registry.Types().size());
    EXPECT_EQ(catalogue.Find("Mover")->kind, scenefile::TypeDescription::Kind::Component);
    EXPECT_EQ(catalogue.Find("Probe")->kind, scenefile::TypeDescription::Kind::Base);
    EXPECT_EQ(catalogue.Find("Tracker")->bases, std::vector<std::string>{"Probe"});
    EXPECT_EQ(catalogue.Find("SpeedUnit")->bases, std::vector<std::string>{"Unit"});

    const auto& unit = catalogue.Find("SpeedUnit")->settings;
    ASSERT_EQ(unit.size(), 2u);
    EXPECT_EQ(unit[0].kind, Kind::Float);
    EXPECT_EQ(unit[0].unit, "m/s");
    EXPECT_EQ(unit[0].description, "How fast it goes.");
    // 1.5 is exact in binary, so the float default equals this double without a tolerance.
    EXPECT_EQ(unit[0].defaultValue, ordered_json(1.5));
    EXPECT_EQ(unit[1].kind, Kind::Enum);
    EXPECT_EQ(unit[1].enumValues, (std::vector<std::string>{"Walk", "Run", "Fly"}));
    EXPECT_EQ(unit[1].defaultValue, ordered_json("Walk"));

    const auto& mover = catalogue.Find("Mover")->settings;
    // A former key is listed beside the current settings under a kind of its own, so users of the
    // catalogue can tell the two apart.
    EXPECT_EQ(Setting(mover, "m_Gravity").kind, Kind::FormerKey);
    // For a reference the type name is that of the target; for an owned pointer, as in the next
    // line, it is the declared base and not the class of the default object.
    EXPECT_EQ(Setting(mover, "m_Tracker").typeName, "Tracker");
    EXPECT_EQ(Setting(mover, "m_Unit").typeName, "Unit");
    // The default is the whole object that a new Mover holds, with its type and settings, in the
    // form a file would use.
    EXPECT_EQ(Setting(mover, "m_Unit").defaultValue,
              ordered_json::parse(R"({"type": "SpeedUnit", "speed": 1.5, "gait": "Walk"})"));
    // An empty list is looked into for its element without being changed.
    const auto& path = Setting(mover, "m_Path");
    EXPECT_EQ(scenefile::KindText(path), "list of Waypoint");
    EXPECT_EQ(path.defaultValue, ordered_json::array());
    // A list has one child, which describes its element; the fields of the record are the children
    // of that child. Hence the two steps to reach "wait".
    ASSERT_EQ(path.children.size(), 1u);
    EXPECT_EQ(Setting(path.children[0].children, "wait").unit, "s");
    // A record standing in for its content holds one nameless setting.
    const auto& slot = Setting(mover, "m_Slot");
    ASSERT_EQ(slot.children.size(), 1u);
    EXPECT_EQ(slot.children[0].name, "");
    EXPECT_EQ(slot.children[0].kind, Kind::Object);
    EXPECT_EQ(scenefile::KindText(Setting(mover, "m_Units")), "list of Unit");

    std::vector<std::string> units;
    // Only types that can be created count as instances: Unit itself is left out, and so is
    // Gadget, which has another base.
    for (const scenefile::TypeDescription* type : catalogue.InstancesOf("Unit")) {
        units.push_back(type->name);
    }
    EXPECT_EQ(units, (std::vector<std::string>{"SpeedUnit", "TargetUnit"}));
}

// Checks samples of the schema against the same declarations the catalogue uses, so names,
// defaults and descriptions have a single source.
TEST(SceneSchema, GivesEveryTypeAndFamilyADefinitionFromTheDeclarations) {
    const scenefile::TypeRegistry registry = TestRegistry();
    const ordered_json schema = scenefile::SceneSchema::Build(scenefile::TypeCatalogue(registry));
    EXPECT_EQ(schema["$schema"], "http://json-schema.org/draft-07/schema#");
    const ordered_json& definitions = schema["definitions"];
    const ordered_json& speed = definitions["SpeedUnit"]["properties"]["speed"];
    // A schema has no field for units, so "m/s" is added in brackets after the description.
    EXPECT_EQ(speed["description"], "How fast it goes. (m/s)");
    EXPECT_EQ(speed["default"], 1.5);
    // The fixed value ties a definition to its type name, so an object with another "type" does
    // not match it.
    EXPECT_EQ(definitions["SpeedUnit"]["properties"]["type"]["const"], "SpeedUnit");
    // Makes a validator reject misspelt keys, as the loader does.
    EXPECT_EQ(definitions["SpeedUnit"]["additionalProperties"], false);
    EXPECT_EQ(definitions["Unit.any"]["properties"]["type"]["enum"],
              ordered_json::parse(R"(["SpeedUnit", "TargetUnit"])"));
    // Probe is a component too, but it cannot be created and so must not be offered as a "type".
    EXPECT_EQ(definitions["Component.any"]["properties"]["type"]["enum"],
              ordered_json::parse(R"(["Mover", "Tracker"])"));
    const ordered_json& mover = definitions["Mover"]["properties"];
    // The record in its content's place is that content: a unit or null.
    EXPECT_EQ(mover["m_Slot"], scenefile::SceneSchema::AnyOf("Unit", true));
    EXPECT_EQ(mover["m_Path"]["items"]["properties"]["wait"]["description"],
              "How long to stay there. (s)");
    // The list of names is the first alternative of the anyOf, so the order of the alternatives
    // matters to this check.
    EXPECT_EQ(mover["m_Gait"]["anyOf"][0]["enum"],
              ordered_json::parse(R"(["Walk", "Run", "Fly"])"));
    // The former key must stay in the schema, as files that use it still load.
    EXPECT_TRUE(mover.contains("m_Gravity"));
    // The loader also rejects an object without a name, so schema and loader agree here.
    EXPECT_EQ(definitions["Object"]["required"], ordered_json::parse(R"(["name"])"));
}

TEST(NearestName, SuggestsANearNameOrNone) {
    // suggestion is the complete text expected back, including the leading semicolon, because it
    // is appended to an error message as it stands.
    struct Case {
        const char* wanted;
        std::vector<std::string> known;
        const char* suggestion;
    };
    // The nearest name has to win, not the first: "m_Sped" becomes "m_Speed" with one added letter
    // but needs two replaced letters to become "m_Spin", which is listed first. "boxcollider"
    // differs from its match only in case.
    const Case cases[] = {
        {"m_Sped", {"m_Spin", "m_Speed"}, "; did you mean \"m_Speed\"?"},
        {"boxcollider", {"BoxCollider", "SphereCollider"}, "; did you mean \"BoxCollider\"?"},
        {"hjead", {"head", "left"}, "; did you mean \"head\"?"},
        {"triggerButon", {"gripButton", "triggerButton"}, "; did you mean \"triggerButton\"?"},
        {"speed", {"speed"}, ""},
        {"zzz", {"head", "left", "right"}, ""},
        {"Rigidbody", {"RigBuilder"}, ""},
    };
    for (const Case& test : cases) {
        // Adds the wanted name to a failure message, since all rows share the one check below.
        SCOPED_TRACE(test.wanted);
        EXPECT_EQ(scenefile::NearestName::Suggestion(test.wanted, test.known), test.suggestion);
    }
}

}  // namespace
