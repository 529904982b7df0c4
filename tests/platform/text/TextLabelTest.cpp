/*
 * Checks that a TextLabel exposes its text as a single string setting named "text", that the
 * setting can be written as well as read, and that the registry can create the type by name.
 */
#include "tovra/platform/text/TextLabel.h"

#include <gtest/gtest.h>

#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/TypeRegistry.h"
#include "tovra/platform/text/RegisterTextTypes.h"

namespace text {
namespace {

// Has to override each kind of value, so that a setting of an unexpected type is recorded too and
// not lost.
class TextSetting : public engine::SettingsVisitor {
public:
    void Value(const char* name, bool&) override { Other(name); }
    void Value(const char* name, int&) override { Other(name); }
    void Value(const char* name, float&) override { Other(name); }
    // Assigns through the reference, so the label changes only if it handed over its own string;
    // had it passed a copy, Text() would still read "Height: 1.7" after the visit.
    void Value(const char* name, std::string& value) override {
        names.emplace_back(name);
        value = "from file";
    }
    void Value(const char* name, engine::Vector2&) override { Other(name); }
    void Value(const char* name, engine::Vector3&) override { Other(name); }
    void Value(const char* name, engine::Quaternion&) override { Other(name); }
    void Value(const char* name, engine::Color&) override { Other(name); }
    void Value(const char* name, engine::LayerMask&) override { Other(name); }
    void EnumValue(const char* name, int&, const engine::EnumDescription&) override { Other(name); }
    void Reference(const char* name, engine::ReferenceAccess&) override { Other(name); }
    void OwnedObject(const char* name, engine::ObjectSlotAccess&) override { Other(name); }
    void Record(const char* name, engine::RecordAccess&) override { Other(name); }
    void List(const char* name, engine::ListAccess&) override { Other(name); }
    // The prefix keeps settings of other types apart in the same list: an int named "size" would
    // be recorded as "other:size" and break the exact match with {"text"}.
    void Other(const char* name) { names.emplace_back(std::string("other:") + name); }

    std::vector<std::string> names;
};

TEST(TextLabel, TextIsItsOneSettingAndRegistered) {
    engine::Scene scene;
    TextLabel& label = scene.CreateObject("Panel").AddComponent<TextLabel>();
    EXPECT_EQ(label.Text(), "");
    label.SetText("Height: 1.7");
    EXPECT_EQ(label.Text(), "Height: 1.7");
    TextSetting visitor;
    label.DescribeSettings(visitor);
    EXPECT_EQ(visitor.names, (std::vector<std::string>{"text"}));
    EXPECT_EQ(label.Text(), "from file");

    scenefile::TypeRegistry registry;
    RegisterTextTypes(registry);
    // ASSERT, because the next line dereferences the result.
    ASSERT_NE(registry.Find("TextLabel"), nullptr);
    EXPECT_TRUE(registry.Find("TextLabel")->isComponent);
    EXPECT_NE(dynamic_cast<TextLabel*>(registry.Create("TextLabel").get()), nullptr);
}

}  // namespace
}  // namespace text
