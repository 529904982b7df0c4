#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/OperationVisitor.h"
#include "platform/engine/SettingsVisitor.h"
#include "platform/scenefile/TypeRegistry.h"
#include "tovra/scene/SceneBehaviourTypes.h"

namespace {

// Notes the names a type declares at its top level, as the scene loader will look them up.
class NameCollector : public engine::SettingsVisitor {
public:
    void Value(const char* name, bool&) override { Note(name); }
    void Value(const char* name, int&) override { Note(name); }
    void Value(const char* name, float&) override { Note(name); }
    void Value(const char* name, std::string&) override { Note(name); }
    void Value(const char* name, engine::Vector2&) override { Note(name); }
    void Value(const char* name, engine::Vector3&) override { Note(name); }
    void Value(const char* name, engine::Quaternion&) override { Note(name); }
    void Value(const char* name, engine::Color&) override { Note(name); }
    void Value(const char* name, engine::LayerMask&) override { Note(name); }
    void EnumValue(const char* name, int&, const engine::EnumDescription&) override { Note(name); }
    void Reference(const char* name, engine::ReferenceAccess&) override { Note(name); }
    void OwnedObject(const char* name, engine::ObjectSlotAccess&) override { Note(name); }
    void Record(const char* name, engine::RecordAccess&) override { Note(name); }
    void List(const char* name, engine::ListAccess&) override { Note(name); }

    std::vector<std::string> names;

private:
    void Note(const char* name) { names.emplace_back(name); }
};

class OperationCollector : public engine::OperationVisitor {
public:
    void Declare(std::string_view name, const engine::Operation&) override {
        names.emplace_back(name);
    }
    std::vector<std::string> names;
};

struct TypeCase {
    const char* name;
    bool isComponent;
    std::vector<std::string> settings;
    std::vector<std::string> operations;
};

TEST(SceneBehaviourTypesTest, EveryTypeIsRegisteredWithItsSettingsAndOperations) {
    scenefile::TypeRegistry registry;
    tovra::RegisterSceneBehaviourTypes(registry);

    const std::vector<TypeCase> cases = {
        {"MasterHierarchyController", true, {}, {}},
        {"SyncHierarchyToMaster", true, {}, {}},
        {"ActivatableObject", false, {"objectToActivate", "activeDuration"}, {}},
        {"TextRoller", true, {"objectsToActivate", "currentIndex"}, {}},
        {"AnimationEventPair", false, {"eventName", "objectToActivate"}, {}},
        {"AnimationEventActivator", true, {"eventPairs"}, {"HandleAnimationEvent"}},
        {"BirdRandomizer",
         true,
         {"birdObjects", "minActiveBirds", "maxActiveBirds"},
         {"OnObjectAActivated", "RandomizeBirds"}},
        {"ObjectAActivator", true, {"birdRandomizer"}, {}},
        {"ZeroGLimbAnimation",
         true,
         {"animationSpeed", "animationScale", "leftUpperArm", "rightUpperArm", "leftLowerArm",
          "rightLowerArm", "leftUpperLeg", "rightUpperLeg", "leftLowerLeg", "rightLowerLeg"},
         {}},
        {"DetailedWaveAnimation",
         true,
         {"upperArmBone", "forearmBone", "handBone", "fingerBones", "speed", "maxArmRotation",
          "maxFingerRotation"},
         {}},
        {"BlendshapeSync", true, {"mainObject", "objectsToSync"}, {}},
        {"HandOnObject", true, {"targetObject", "distanceThreshold", "animator"}, {}},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<engine::Reflectable> instance = registry.Create(c.name);
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(registry.FindOf(*instance)->name, c.name);
        EXPECT_EQ(registry.Find(c.name)->isComponent, c.isComponent);
        if (c.isComponent) {
            EXPECT_TRUE(registry.Find(c.name)->catalogue.has_value());
        }
        NameCollector settings;
        instance->DescribeSettings(settings);
        EXPECT_EQ(settings.names, c.settings);
        OperationCollector operations;
        instance->DescribeOperations(operations);
        EXPECT_EQ(operations.names, c.operations);
    }
}

}  // namespace
