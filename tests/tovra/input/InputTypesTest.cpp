/*
 * Checks that the XR input types can be made by name from a type registry, written out as settings
 * and read back unchanged. The fixture fills one registry with the platform's character types and
 * the input types, then hands it to the reader through its options. One test compares the stored
 * keys of each listed type, the next reads enum values by their names, and the last looks up the
 * catalogue data that lists the conditions for scene authors.
 */
#include "tovra/input/InputTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tovra/input/ConditionXRAxis.h"
#include "tovra/input/ConditionXRButtonPress.h"
#include "tovra/input/InputValueXRAxis.h"
#include "tovra/input/InputXRButtonTimeout.h"
#include "tovra/platform/characters/RegisterCharacterTypes.h"
#include "tovra/platform/scenefile/SettingsJson.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace tovra {
namespace {

class InputTypesTest : public ::testing::Test {
protected:
    // The options keep a pointer to the fixture's own registry, so both are members and live
    // equally long. Registration comes first, since the tests create and read types straight after
    // this.
    void SetUp() override {
        characters::RegisterCharacterTypes(registry);
        RegisterInputTypes(registry);
        options.registry = &registry;
    }

    // Makes the type by its name, writes its settings and returns the keys in the order they were
    // written. An unknown type fails the expectation and gives an empty list instead of a null
    // dereference, so the remaining types are still checked.
    std::vector<std::string> StoredKeys(const std::string& type) {
        auto instance = registry.Create(type);
        EXPECT_NE(instance, nullptr) << type;
        std::vector<std::string> keys;
        if (instance) {
            // The ordered JSON type keeps insertion order, so the comparisons also pin the order
            // of the keys. It is held in a named local because get_ref below returns a reference
            // into it.
            const nlohmann::ordered_json stored =
                scenefile::WriteSettings(*instance, true, &registry);
            for (const auto& [key, value] :
                 stored.get_ref<const nlohmann::ordered_json::object_t&>()) {
                keys.push_back(key);
            }
        }
        return keys;
    }

    scenefile::TypeRegistry registry;
    scenefile::ReadOptions options;
};

TEST_F(InputTypesTest, EveryTypeIsMadeByNameAndStoresItsSettings) {
    using Keys = std::vector<std::string>;
    const Keys button = {"type", "controller", "m_Button"};
    EXPECT_EQ(StoredKeys("InputXRButtonPress"), button);
    EXPECT_EQ(StoredKeys("InputXRButtonRelease"), button);
    EXPECT_EQ(StoredKeys("InputXRButtonHeld"), button);
    EXPECT_EQ(StoredKeys("InputXRButtonTimeout"),
              (Keys{"type", "controller", "m_Button", "m_Mode", "m_Duration"}));
    EXPECT_EQ(StoredKeys("InputValueXRAxis"), (Keys{"type", "controller", "input"}));
    EXPECT_EQ(StoredKeys("InputValueXRControllerJoystick"), (Keys{"type", "controller"}));
    const Keys condition = {"type", "m_Sign", "m_IsEnabled", "controller", "button"};
    EXPECT_EQ(StoredKeys("ConditionXRButtonHeldDown"), condition);
    EXPECT_EQ(StoredKeys("ConditionXRButtonPress"), condition);
    EXPECT_EQ(StoredKeys("ConditionXRButtonRelease"), condition);
    EXPECT_EQ(StoredKeys("ConditionXRAxis"),
              (Keys{"type", "m_Sign", "m_IsEnabled", "controller", "axis", "m_CompareTo"}));
}

TEST_F(InputTypesTest, SettingsReadBackByValueName) {
    InputXRButtonTimeout timeout;
    std::vector<scenefile::LoadError> errors;
    ASSERT_TRUE(scenefile::ReadSettings(
        nlohmann::json::parse(R"({"type": "InputXRButtonTimeout", "controller": "Left",
            "m_Button": "PrimaryButtonTouch", "m_Mode": "OnTimeout", "m_Duration": 1.25})"),
        timeout, "", errors, options));
    // Left, OnTimeout and the touch button arrive as names in the text and must come back as enum
    // values. 1.25 has an exact float form, so plain equality is enough.
    EXPECT_EQ(timeout.controller, WhichController::Left);
    EXPECT_EQ(timeout.m_Button, XRButtons::PrimaryButtonTouch);
    EXPECT_EQ(timeout.m_Mode, InputXRButtonTimeout::Mode::OnTimeout);
    EXPECT_EQ(timeout.m_Duration, 1.25f);

    ConditionXRAxis axis;
    axis.axis = XRAxis::Grip;
    axis.controller = WhichController::Left;
    nlohmann::ordered_json stored = scenefile::WriteSettings(axis, true, &registry);
    EXPECT_EQ(stored["axis"], "Grip");
    EXPECT_EQ(stored["controller"], "Left");
    ConditionXRAxis readBack;
    // The text from dump goes through the parser again, so the round trip covers what a file would
    // hold, not just the object in memory.
    ASSERT_TRUE(scenefile::ReadSettings(nlohmann::json::parse(stored.dump()), readBack, "", errors,
                                        options));
    EXPECT_EQ(readBack.axis, XRAxis::Grip);
    EXPECT_EQ(readBack.controller, WhichController::Left);
    // Only axis and controller were set, so the 0 in the summary is the untouched comparison
    // value.
    EXPECT_EQ(readBack.Summary(), "Grip = 0");

    InputValueXRAxis value;
    EXPECT_FALSE(scenefile::ReadSettings(nlohmann::json::parse(R"({"input": "Thumbstick"})"), value,
                                         "", errors, options));
}

TEST_F(InputTypesTest, ConditionsHaveCatalogueEntries) {
    for (const char* type : {"ConditionXRButtonHeldDown", "ConditionXRButtonPress",
                             "ConditionXRButtonRelease", "ConditionXRAxis"}) {
        const scenefile::TypeInfo* info = registry.Find(type);
        // The assertions inside the loop end the whole test at the first missing entry, because
        // the next lines dereference it.
        ASSERT_NE(info, nullptr) << type;
        ASSERT_TRUE(info->catalogue.has_value()) << type;
        EXPECT_EQ(info->catalogue->category, "XR/Input") << type;
        EXPECT_FALSE(info->catalogue->title.empty()) << type;
    }
    // Listed where scene authors pick a condition.
    std::vector<std::string> conditions;
    for (const scenefile::TypeInfo* info :
         characters::CatalogueOf<characters::Condition>(registry)) {
        conditions.push_back(info->name);
    }
    for (const char* type : {"ConditionXRButtonHeldDown", "ConditionXRButtonPress",
                             "ConditionXRButtonRelease", "ConditionXRAxis"}) {
        // The search takes no position for granted, as the list may also hold conditions
        // registered with the character types.
        EXPECT_NE(std::find(conditions.begin(), conditions.end(), type), conditions.end()) << type;
    }
}

}  // namespace
}  // namespace tovra
