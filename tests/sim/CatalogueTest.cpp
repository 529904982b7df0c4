// The catalogue of every type the build registers, made from the types' own declarations: each
// type and setting described, shown with units and defaults, and unknown names answered with
// the nearest known one.

#include <gtest/gtest.h>

#include <sstream>

#include "SimFixture.h"
#include "sim/Bindings.h"
#include "sim/Commands.h"
#include "tovra/platform/scenefile/TypeCatalogue.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace {

using scenefile::SettingDescription;

const sim::Bindings& Defaults() {
    return simtest::RealBindings();
}

void CollectUndescribed(const std::vector<SettingDescription>& settings, const std::string& prefix,
                        std::vector<std::string>& missing) {
    for (const SettingDescription& setting : settings) {
        // A record's content in its place is described by the record.
        if (!setting.name.empty() && setting.description.empty()) {
            missing.push_back(prefix + setting.name);
        }
        CollectUndescribed(setting.children, prefix + setting.name + ".", missing);
    }
}

TEST(Catalogue, DescribesEveryRegisteredTypeAndSetting) {
    Defaults();
    const scenefile::TypeCatalogue catalogue(scenefile::TypeRegistry::Global());
    ASSERT_GT(catalogue.Types().size(), 100u);
    std::vector<std::string> missing;
    for (const scenefile::TypeDescription& type : catalogue.Types()) {
        if (type.description.empty()) {
            missing.push_back(type.name + " (the type)");
        }
        CollectUndescribed(type.settings, type.name + ": ", missing);
    }
    // Declare a description with each setting (settings("name", value, {"unit", "what it
    // does"})) and with each registered type (.Description(...) or its catalogue entry).
    EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST(Catalogue, ShowsSettingsWithTheirTypesUnitsDefaultsAndDescriptions) {
    const sim::Commands commands(Defaults());
    std::ostringstream out, err;
    ASSERT_EQ(commands.Catalogue({"CapsuleCollider"}, false, out, err), 0) << err.str();
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("CapsuleCollider\n  title: Capsule Collider\n", 0), 0u) << text;
    EXPECT_NE(text.find("  kind: component (a Collider)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    height: float (m) = 2\n      Total height along the object's y axis, "
                        "the round ends included.\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("      frictionCombine: PhysicsMaterialCombine = \"Average\"\n        "
                        "values: Average, Minimum, Multiply, Maximum\n"),
              std::string::npos)
        << text;

    out.str("");
    ASSERT_EQ(commands.Catalogue({"UnitMotionControllerXR"}, true, out, err), 0);
    const nlohmann::json json = nlohmann::json::parse(out.str());
    const nlohmann::json& type = json.at("types").at(0);
    EXPECT_EQ(type.at("kind"), "value");
    EXPECT_EQ(type.at("displayName"), "Motion Controller");
    const nlohmann::json& speed = type.at("settings").at(2);
    EXPECT_EQ(speed.at("name"), "m_Speed");
    EXPECT_EQ(speed.at("type"), "float");
    EXPECT_EQ(speed.at("unit"), "m/s");
    EXPECT_EQ(speed.at("default"), 4);
    EXPECT_EQ(speed.at("description"), "Top speed on the ground.");

    err.str("");
    EXPECT_EQ(commands.Catalogue({"BoxColider"}, false, out, err), sim::kExitBadCommandLine);
    EXPECT_EQ(err.str(),
              "tovra-sim: no registered type \"BoxColider\"; did you mean \"BoxCollider\"?\n");
}

}  // namespace
