// Every animation component and record describes all its settings: a copy made only through
// the descriptions (as a scene file is written and loaded) equals the original.

#include <gtest/gtest.h>

#include "tests/platform/animation/SettingsCopy.h"
#include "tovra/platform/animation/MannequinBuilder.h"
#include "tovra/platform/animation/MultiParentConstraint.h"
#include "tovra/platform/animation/RegisterAnimationTypes.h"
#include "tovra/platform/animation/RigBuilder.h"
#include "tovra/platform/animation/SkinnedMeshRenderer.h"
#include "tovra/platform/animation/TwoBoneIKConstraint.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace animation {
namespace {

using animation_test::SettingsCopy;
using engine::Vector3;

// Originals and copies live in the same scene, so a copied reference can be compared by address
// with the object the original refers to. The scene is new for each test.
class Settings : public ::testing::Test {
protected:
    engine::Scene scene;
    // Has to be declared after the scene, because members are initialised in order of declaration
    // and this one is created from it.
    engine::GameObject& copies = scene.CreateObject("Copies");
};

// The copy is a newly added Animator without bones, parameters or clips set here, so what the
// checks find on it has come through the descriptions.
TEST_F(Settings, AnimatorKeepsAvatarParametersAndClips) {
    Animator& original = MannequinBuilder::Build(scene);
    original.SetBool("isNearObject", true);
    // A parameter set to false still counts as a parameter: the copy has to end up with two, not
    // just with the one that is true.
    original.SetBool("other", false);
    AnimationClip clip;
    clip.name = "Wave";
    clip.length = 2.5f;
    clip.loop = true;
    clip.rootMotion = Vector3(0, 0, 1.5f);
    clip.events.emplace_back(0.75f, "HandleAnimationEvent", "bird");
    original.clips.push_back(clip);
    original.defaultClip = "Wave";
    original.speed = 0.5f;
    original.applyRootMotion = true;

    Animator& copy = copies.AddComponent<Animator>();
    SettingsCopy::Copy(original, copy);
    // Walks the whole bone enumeration. The copy's bones must be the very transforms of the
    // original mannequin, as references are passed on unchanged; a bone without a transform
    // compares as null on both sides.
    for (int i = 0; i < kHumanBoneCount; ++i) {
        auto bone = static_cast<HumanBodyBones>(i);
        EXPECT_EQ(copy.GetBoneTransform(bone), original.GetBoneTransform(bone));
    }
    EXPECT_TRUE(copy.GetBool("isNearObject"));
    EXPECT_EQ(copy.parameters.size(), 2u);
    // Asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(copy.clips.size(), 1u);
    const AnimationClip& copied = copy.clips[0];
    EXPECT_EQ(copied.name, "Wave");
    // Exact comparison of floats works here because the value is handed over in memory and does
    // not pass through text.
    EXPECT_EQ(copied.length, 2.5f);
    EXPECT_TRUE(copied.loop);
    EXPECT_EQ(copied.rootMotion, Vector3(0, 0, 1.5f));
    ASSERT_EQ(copied.events.size(), 1u);
    EXPECT_EQ(copied.events[0].time, 0.75f);
    EXPECT_EQ(copied.events[0].functionName, "HandleAnimationEvent");
    EXPECT_EQ(copied.events[0].stringParameter, "bird");
    EXPECT_EQ(copy.defaultClip, "Wave");
    EXPECT_EQ(copy.speed, 0.5f);
    EXPECT_TRUE(copy.applyRootMotion);
}

TEST_F(Settings, RigObjectsKeepLayersConstraintDataSourcesAndWeights) {
    engine::Transform& a = scene.CreateObject("A").GetTransform();
    engine::Transform& b = scene.CreateObject("B").GetTransform();
    engine::Transform& c = scene.CreateObject("C").GetTransform();
    engine::Transform& d = scene.CreateObject("D").GetTransform();
    engine::Transform& e = scene.CreateObject("E").GetTransform();
    engine::GameObject& rigObject = scene.CreateObject("Rig");
    Rig& rig = rigObject.AddComponent<Rig>();
    rig.weight = 0.8f;
    RigBuilder& builder = rigObject.AddComponent<RigBuilder>();
    // The two layers differ in both fields: the first has a rig and is inactive, the second has no
    // rig and is active. Swapped layers or a flag fixed to one value would show, and the null rig
    // takes the branch that clears a reference.
    builder.layers.emplace_back(&rig, false);
    builder.layers.emplace_back(nullptr, true);

    TwoBoneIKConstraint& twoBone = rigObject.AddComponent<TwoBoneIKConstraint>();
    twoBone.weight = 0.25f;
    twoBone.data = TwoBoneIKConstraintData{};
    // Five different transforms for the five references, so that two of them exchanged in the
    // description cannot pass unnoticed. The three weights below differ from one another for the
    // same reason.
    twoBone.data.root = &a;
    twoBone.data.mid = &b;
    twoBone.data.tip = &c;
    twoBone.data.target = &d;
    twoBone.data.hint = &e;
    twoBone.data.targetPositionWeight = 0.1f;
    twoBone.data.targetRotationWeight = 0.2f;
    twoBone.data.hintWeight = 0.3f;
    twoBone.data.maintainTargetPositionOffset = true;
    twoBone.data.maintainTargetRotationOffset = true;

    MultiParentConstraint& multiParent = rigObject.AddComponent<MultiParentConstraint>();
    multiParent.weight = 0.6f;
    multiParent.data.constrainedObject = &a;
    // Two sources with different transforms and weights, so the order of the list is checked as
    // well as its length.
    multiParent.data.sourceObjects.emplace_back(&b, 0.4f);
    multiParent.data.sourceObjects.emplace_back(&c, 0.9f);
    multiParent.data.maintainPositionOffset = true;
    multiParent.data.maintainRotationOffset = true;
    // One position axis and one rotation axis are switched off and the others left alone. The copy
    // must show the Y position axis off while the X axis is still on, so the axes cannot share one
    // setting.
    multiParent.data.constrainedPositionYAxis = false;
    multiParent.data.constrainedRotationZAxis = false;

    // The copies gather on one object, one component of each type, while each original is read
    // only after all its fields have been set above.
    Rig& rigCopy = copies.AddComponent<Rig>();
    SettingsCopy::Copy(rig, rigCopy);
    EXPECT_EQ(rigCopy.weight, 0.8f);

    RigBuilder& builderCopy = copies.AddComponent<RigBuilder>();
    SettingsCopy::Copy(builder, builderCopy);
    ASSERT_EQ(builderCopy.layers.size(), 2u);
    // The layer still points to the original rig and not to the copied one beside it, because
    // copying does not redirect references.
    EXPECT_EQ(builderCopy.layers[0].rig.Get(), &rig);
    EXPECT_FALSE(builderCopy.layers[0].active);
    // The null rig must arrive as null without losing its layer: the list still has two entries,
    // and the second keeps its active flag.
    EXPECT_EQ(builderCopy.layers[1].rig.Get(), nullptr);
    EXPECT_TRUE(builderCopy.layers[1].active);

    TwoBoneIKConstraint& twoBoneCopy = copies.AddComponent<TwoBoneIKConstraint>();
    SettingsCopy::Copy(twoBone, twoBoneCopy);
    EXPECT_EQ(twoBoneCopy.weight, 0.25f);
    const TwoBoneIKConstraintData& data = twoBoneCopy.data;
    EXPECT_EQ(data.root.Get(), &a);
    EXPECT_EQ(data.mid.Get(), &b);
    EXPECT_EQ(data.tip.Get(), &c);
    EXPECT_EQ(data.target.Get(), &d);
    EXPECT_EQ(data.hint.Get(), &e);
    EXPECT_EQ(data.targetPositionWeight, 0.1f);
    EXPECT_EQ(data.targetRotationWeight, 0.2f);
    EXPECT_EQ(data.hintWeight, 0.3f);
    EXPECT_TRUE(data.maintainTargetPositionOffset);
    EXPECT_TRUE(data.maintainTargetRotationOffset);

    MultiParentConstraint& multiCopy = copies.AddComponent<MultiParentConstraint>();
    SettingsCopy::Copy(multiParent, multiCopy);
    EXPECT_EQ(multiCopy.weight, 0.6f);
    EXPECT_EQ(multiCopy.data.constrainedObject.Get(), &a);
    ASSERT_EQ(multiCopy.data.sourceObjects.size(), 2u);
    EXPECT_EQ(multiCopy.data.sourceObjects[0].transform.Get(), &b);
    EXPECT_EQ(multiCopy.data.sourceObjects[0].weight, 0.4f);
    EXPECT_EQ(multiCopy.data.sourceObjects[1].transform.Get(), &c);
    EXPECT_EQ(multiCopy.data.sourceObjects[1].weight, 0.9f);
    EXPECT_TRUE(multiCopy.data.maintainPositionOffset);
    EXPECT_TRUE(multiCopy.data.maintainRotationOffset);
    EXPECT_TRUE(multiCopy.data.constrainedPositionXAxis);
    EXPECT_FALSE(multiCopy.data.constrainedPositionYAxis);
    EXPECT_FALSE(multiCopy.data.constrainedRotationZAxis);
}

// The weight sits on the second shape, so a copy that kept the value but lost its index would read
// something else at index 1.
TEST_F(Settings, SkinnedMeshKeepsItsShapesAndWeights) {
    auto& original = scene.CreateObject("Face").AddComponent<SkinnedMeshRenderer>();
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "FaceMesh";
    mesh->AddBlendShape("Smile");
    mesh->AddBlendShape("Blink");
    // The mesh has to be in place before a weight is set, since an index beyond the mesh's shapes
    // is ignored.
    original.SetSharedMesh(mesh);
    original.SetBlendShapeWeight(1, 42.0f);
    auto& copy = copies.AddComponent<SkinnedMeshRenderer>();
    SettingsCopy::Copy(original, copy);
    // The mesh is compared by its name and its list of shapes, including their order, and not by
    // address.
    EXPECT_EQ(copy.SharedMesh()->name, "FaceMesh");
    EXPECT_EQ(copy.SharedMesh()->blendShapes, (std::vector<std::string>{"Smile", "Blink"}));
    EXPECT_EQ(copy.GetBlendShapeWeight(1), 42.0f);
}

// Each type is looked up by name, created by name and then named again from the created object, so
// both directions of the registry are checked against one table.
TEST(AnimationTypes, EveryComponentAndRecordIsRegisteredByItsClassName) {
    scenefile::TypeRegistry registry;
    RegisterAnimationTypes(registry);
    struct Expected {
        const char* name;
        bool component;
    };
    // The flag marks components, which can be added to a game object; the entries marked false are
    // records held inside them. A type newly registered needs a line here to be covered.
    const Expected types[] = {
        {"Animator", true},
        {"SkinnedMeshRenderer", true},
        {"Rig", true},
        {"RigBuilder", true},
        {"TwoBoneIKConstraint", true},
        {"MultiParentConstraint", true},
        {"HumanBone", false},
        {"Avatar", false},
        {"AnimatorParameter", false},
        {"AnimationEvent", false},
        {"AnimationClip", false},
        {"Mesh", false},
        {"RigLayer", false},
        {"TwoBoneIKConstraintData", false},
        {"WeightedTransform", false},
        {"MultiParentConstraintData", false},
    };
    for (const Expected& expected : types) {
        // Puts the type's name into failure messages, which would otherwise not tell which turn of
        // the loop failed.
        SCOPED_TRACE(expected.name);
        const scenefile::TypeInfo* info = registry.Find(expected.name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->isComponent, expected.component);
        auto instance = registry.Create(expected.name);
        ASSERT_NE(instance, nullptr);
        // The typeid of the object itself gives its dynamic type, so a creator registered under
        // the wrong name is caught here.
        EXPECT_EQ(registry.NameOf(std::type_index(typeid(*instance))), expected.name);
        // Components have a catalogue entry and records have none.
        EXPECT_EQ(info->catalogue.has_value(), expected.component);
    }
    // The base class of the constraints is known by name but has no creator, so it can be looked
    // up and not instantiated.
    const scenefile::TypeInfo* base = registry.Find("RigConstraint");
    ASSERT_NE(base, nullptr);
    EXPECT_FALSE(base->create);
}

}  // namespace
}  // namespace animation
