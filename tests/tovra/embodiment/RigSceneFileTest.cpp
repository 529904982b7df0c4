/*
 * Saves a player rig as scene text, loads it into an empty scene and checks that the references
 * between its components bind again and that writing it once more gives identical text. The same
 * is done for a rig that wears an avatar file, whose model is rebuilt on load. A last test runs
 * the editor commands on a live rig and checks their results and log lines. Writer and loader
 * share one type registry, which has to cover the component types the rig carries.
 */
#include <gtest/gtest.h>

#include "tovra/PlayerRigBuilder.h"
#include "tovra/embodiment/EditorCommands.h"
#include "tovra/embodiment/EmbodimentTypes.h"
#include "tovra/embodiment/TovraIK.h"
#include "tovra/interaction/HandTypes.h"
#include "tovra/platform/animation/MultiParentConstraint.h"
#include "tovra/platform/animation/RegisterAnimationTypes.h"
#include "tovra/platform/animation/RigBuilder.h"
#include "tovra/platform/animation/SkinnedMeshRenderer.h"
#include "tovra/platform/animation/TwoBoneIKConstraint.h"
#include "tovra/platform/characters/RegisterCharacterTypes.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/PhysicsTypes.h"
#include "tovra/platform/scenefile/SceneLoader.h"
#include "tovra/platform/scenefile/SceneWriter.h"
#include "tovra/platform/scenefile/TypeRegistry.h"
#include "tovra/platform/text/RegisterTextTypes.h"
#include "tovra/platform/xr/RegisterXRTypes.h"

namespace {

// The registry is filled on the first call and then shared by all tests in the file. A rig
// component from a further module needs that module's registration added to this list.
scenefile::TypeRegistry& Registry() {
    static scenefile::TypeRegistry registry = [] {
        scenefile::TypeRegistry r;
        physics::RegisterPhysicsTypes(r);
        animation::RegisterAnimationTypes(r);
        characters::RegisterCharacterTypes(r);
        xr::RegisterXRTypes(r);
        text::RegisterTextTypes(r);
        tovra::RegisterEmbodimentTypes(r);
        tovra::RegisterHandTypes(r);  // the rig's hands carry their bridges
        return r;
    }();
    return registry;
}

TEST(RigSceneFile, TheGeneratedRigIsStoredWithTheSceneAndBindsAgainOnLoad) {
    engine::LogCapture log;
    std::string text;
    {
        // The inner block destroys the first scene before the text is loaded, so the text is all
        // that passes between the two scenes.
        engine::Scene scene;
        tovra::PlayerRigBuilder::Build(scene);
        text = scenefile::SceneWriter(Registry()).Write(scene);
    }
    engine::Scene loaded;
    scenefile::LoadResult result =
        scenefile::SceneLoader(Registry()).Load(loaded, text, "rig.json");
    // The streamed part is evaluated only when the assertion fails, so front() is never called on
    // an empty list.
    ASSERT_TRUE(result.errors.empty()) << result.errors.front().ToString();
    engine::GameObject* rig = loaded.Find("Player/Mannequin/Model/VR IK Rig");
    ASSERT_NE(rig, nullptr);
    engine::GameObject* arm = loaded.Find("Player/Mannequin/Model/VR IK Rig/Right Arm IK");
    ASSERT_NE(arm, nullptr);
    auto* constraint = arm->GetComponent<animation::TwoBoneIKConstraint>();
    ASSERT_NE(constraint, nullptr);
    // These two references lead to different places: the target is the hand's IK target, and the
    // tip must be a bone under the loaded model.
    ASSERT_TRUE(constraint->data.target);
    EXPECT_EQ(constraint->data.target->GetGameObject().Name(), "Right Hand IK Target");
    ASSERT_TRUE(constraint->data.tip);
    EXPECT_EQ(
        loaded.PathOf(constraint->data.tip->GetGameObject()).rfind("Player/Mannequin/Model", 0),
        0u);
    auto* ik = loaded.Find("Player")->GetComponent<tovra::TovraIK>();
    ASSERT_NE(ik, nullptr);
    // Both references must be bound after loading alone, with no call here to generate the rig
    // again.
    EXPECT_TRUE(ik->builder);
    EXPECT_EQ(ik->generatedRig.Get(), rig);
    // Writing the loaded scene again gives the same file.
    EXPECT_EQ(scenefile::SceneWriter(Registry()).Write(loaded), text);
}

// Only the avatar's path and the scene objects need to be in the text; loading reads the avatar
// file again. The stored Model object is loaded too, so wearing the avatar has to replace it
// rather than add a second one.
TEST(RigSceneFile, AWornAvatarIsStoredAsItsFileAndWornAgainOnLoadOnceOnly) {
    engine::LogCapture log;
    std::string text;
    {
        engine::Scene scene;
        tovra::PlayerRigOptions options;
        options.avatarFile = std::string(TOVRA_TEST_AVATAR_DIR) + "/tovra-avatar-vrm0.vrm";
        tovra::PlayerRigBuilder::Build(scene, std::move(options));
        text = scenefile::SceneWriter(Registry()).Write(scene);
    }
    engine::Scene loaded;
    scenefile::LoadResult result =
        scenefile::SceneLoader(Registry()).Load(loaded, text, "rig.json");
    ASSERT_TRUE(result.errors.empty()) << result.errors.front().ToString();
    engine::Transform& mannequin = loaded.Find("Player/Mannequin")->GetTransform();
    ASSERT_EQ(mannequin.ChildCount(), 1u) << "the stored model was replaced, not doubled";
    engine::GameObject* face = loaded.Find("Player/Mannequin/Model/Armature/Face");
    ASSERT_NE(face, nullptr);
    // A vertex count above zero shows that the mesh was filled from the avatar file after loading.
    EXPECT_GT(face->GetComponent<animation::SkinnedMeshRenderer>()->SharedMesh()->VertexCount(), 0)
        << "the geometry comes from the file again";
    auto* ik = loaded.Find("Player")->GetComponent<tovra::TovraIK>();
    ASSERT_TRUE(ik->generatedRig);
    // The IK rig must hang under the mannequin that was loaded, not be left with the model that
    // was replaced.
    EXPECT_TRUE(ik->generatedRig->GetTransform().IsChildOf(mannequin));
    EXPECT_EQ(scenefile::SceneWriter(Registry()).Write(loaded), text);
    // The capture spans both the build and the load, so a warning or error from either one fails
    // here and prints its text.
    for (const engine::LogLine& line : log.lines) {
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
    }
}

TEST(RigSceneFile, EditorCommandsClearAndGenerateTheRigByName) {
    engine::LogCapture log;
    engine::Scene scene;
    tovra::PlayerRig player = tovra::PlayerRigBuilder::Build(scene);
    // Commands can be looked up by a short key, as here, or by their label, as with Generate Rig
    // below.
    const tovra::EditorCommand* clear = tovra::FindEditorCommand("clear");
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->label, "Clear Rig");
    EXPECT_TRUE(clear->run(*player.root, {}));
    EXPECT_EQ(scene.Find("Player/Mannequin/Model/VR IK Rig"), nullptr);
    EXPECT_TRUE(tovra::FindEditorCommand("Generate Rig")->run(*player.root, {}));
    EXPECT_NE(scene.Find("Player/Mannequin/Model/VR IK Rig/Head IK"), nullptr);
    // Set Height scales the model by the height it is given, not by the motion unit's stored
    // default, and says so.
    const tovra::EditorCommand* setHeight = tovra::FindEditorCommand("set-height");
    // Without a height the command refuses, logs the reason and returns false; a negative height
    // is refused as well.
    EXPECT_FALSE(setHeight->run(*player.root, {}));
    EXPECT_EQ(log.Count("Set Height needs the player's height in metres (the motion unit stores 2 "
                        "m, a default that calibration replaces at run time)"),
              1u);
    EXPECT_FALSE(setHeight->run(*player.root, {.height = -1.0f}));
    EXPECT_TRUE(setHeight->run(*player.root, {.height = 1.6f}));
    // The model's default scale is 1, so a height of 1.6 gives a scale of exactly 1.6.
    EXPECT_EQ(player.model->GetTransform().LocalScale(), engine::Vector3(1.6f));
    EXPECT_EQ(log.Count("Set Height: \"Player/Mannequin/Model\" scaled to 1.6 (default model "
                        "scale 1 x height 1.6 m); body offset -0.75 m"),
              1u);
    // An IK script that already exists counts as success: the command returns true and only logs
    // that it was there.
    EXPECT_TRUE(tovra::FindEditorCommand("add-ik")->run(*player.root, {}));
    EXPECT_EQ(log.Count("IK Rig script already exists"), 1u);
    // An object that carries no rig makes the command return false, and an unknown name finds no
    // command at all.
    engine::GameObject& bare = scene.CreateObject("Bare");
    EXPECT_FALSE(tovra::FindEditorCommand("generate")->run(bare, {}));
    EXPECT_EQ(tovra::FindEditorCommand("unknown"), nullptr);
}

}  // namespace
