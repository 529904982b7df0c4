/*
 * Checks the scene behaviour types from two sides. The first test creates each listed type by name
 * through the registry and compares the settings and operations it declares with a table, using
 * visitors that only record names. The second loads a scene from JSON text through the same
 * registration, then steps the scene to see that lists, nested entries and references arrived and
 * that the components act on them. Names and their order are part of what is compared, so renaming
 * or reordering a declared setting means changing the table too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tovra/platform/engine/OperationVisitor.h"
#include "tovra/platform/engine/Random.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/scenefile/SceneLoader.h"
#include "tovra/platform/scenefile/TypeRegistry.h"
#include "tovra/scene/AnimationEventActivator.h"
#include "tovra/scene/BirdRandomizer.h"
#include "tovra/scene/SceneBehaviourTypes.h"
#include "tovra/scene/TextRoller.h"

namespace {

// Notes the names a type declares at its top level, as the scene loader will look them up.
class NameCollector : public engine::SettingsVisitor {
public:
    // The overload is picked by the type of the declared field; the value itself is neither read
    // nor changed.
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
    // Records and lists are noted but not entered, so TextRoller yields objectsToActivate and not
    // the objectToActivate inside its entries. Entry types have table rows of their own.
    void Record(const char* name, engine::RecordAccess&) override { Note(name); }
    void List(const char* name, engine::ListAccess&) override { Note(name); }

    std::vector<std::string> names;

private:
    void Note(const char* name) { names.emplace_back(name); }
};

class OperationCollector : public engine::OperationVisitor {
public:
    // The view is copied into a string, so the collected name does not depend on the caller's
    // storage.
    void Declare(std::string_view name, const engine::Operation&) override {
        names.emplace_back(name);
    }
    std::vector<std::string> names;
};

// One expected registration. The two types with isComponent false are the entries held in lists by
// TextRoller and AnimationEventActivator.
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
    // Adding a type to the registration does not fail this loop; it needs a row above to be
    // checked.
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<engine::Reflectable> instance = registry.Create(c.name);
        // Fatal, because the instance is dereferenced next; a type that cannot be created
        // therefore ends the test before the later rows.
        ASSERT_NE(instance, nullptr);
        // Looks up the other way, from the object back to its entry, which must give the name it
        // was created by.
        EXPECT_EQ(registry.FindOf(*instance)->name, c.name);
        EXPECT_EQ(registry.Find(c.name)->isComponent, c.isComponent);
        // Only components are required to have a catalogue; nothing is asserted about it for the
        // entry types.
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

TEST(SceneBehaviourTypesTest, ASceneFileFillsEntriesListsAndReferences) {
    scenefile::TypeRegistry registry;
    tovra::RegisterSceneBehaviourTypes(registry);
    // Objects are referenced by path, as in Captions/First, and a component by path, # and type
    // name. Flock names its own children before they appear in the text, so references have to
    // resolve after the objects exist. The middle Roller entry leaves out its object on purpose.
    const char* text = R"({"objects": [
        {"name": "Captions", "children": [{"name": "First", "active": false},
                                          {"name": "Second", "active": false}]},
        {"name": "Roller", "components": [{"type": "TextRoller", "objectsToActivate": [
            {"objectToActivate": "Captions/First", "activeDuration": 0.5},
            {"activeDuration": 3},
            {"objectToActivate": "Captions/Second", "activeDuration": 2}]}]},
        {"name": "Flock", "components": [{"type": "BirdRandomizer",
            "birdObjects": ["Flock/A", "Flock/B", "Flock/C"],
            "minActiveBirds": 2, "maxActiveBirds": 2}],
         "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]},
        {"name": "Trigger", "components": [{"type": "ObjectAActivator",
            "birdRandomizer": "Flock#BirdRandomizer"}]},
        {"name": "Model", "components": [{"type": "AnimationEventActivator",
            "eventPairs": [{"eventName": "Show", "objectToActivate": "Captions/Second"}]}]}
    ]})";

    engine::Scene scene;
    // A fixed seed makes the choice of birds repeatable. The count does not depend on it, since
    // minimum and maximum are both 2.
    scene.GetRandom().Seed(5);
    const scenefile::LoadResult result = scenefile::SceneLoader(registry).Load(scene, text);
    // Fatal, as the lookups below dereference what the load should have created.
    ASSERT_TRUE(result.Ok()) << result.ToString();

    auto* roller = scene.Find("Roller")->GetComponent<tovra::TextRoller>();
    ASSERT_EQ(roller->objectsToActivate.size(), 3u);
    EXPECT_EQ(roller->objectsToActivate[1].activeDuration, 3.0f);
    EXPECT_TRUE(scene.Find("Captions/First")->ActiveSelf()) << "enabled once the load ends";
    // Two steps of 0.25 add up to exactly 0.5, the duration of the first entry. Second is on right
    // after that, so the entry without an object is passed over and its 3 seconds are not waited
    // out.
    scene.Step(0.25f);
    scene.Step(0.25f);
    EXPECT_FALSE(scene.Find("Captions/First")->ActiveSelf());
    EXPECT_TRUE(scene.Find("Captions/Second")->ActiveSelf());

    int birdsOn = 0;
    // Counts active birds and ignores which ones they are, so the check holds for any seed.
    for (const char* bird : {"Flock/A", "Flock/B", "Flock/C"}) {
        birdsOn += scene.Find(bird)->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(birdsOn, 2) << "the activator drew when the scene was enabled";

    auto* activator = scene.Find("Model")->GetComponent<tovra::AnimationEventActivator>();
    ASSERT_EQ(activator->eventPairs.size(), 1u);
    // Compares identity: the pair must point at the very object the path finds. No animation event
    // is raised in this test, so Second was switched on by the roller and not by this component.
    EXPECT_EQ(activator->eventPairs[0].objectToActivate.Get(), scene.Find("Captions/Second"));
}

}  // namespace
