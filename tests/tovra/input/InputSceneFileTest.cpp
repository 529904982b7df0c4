/*
 * Runs a trigger written as scene text from loading to its logged result, then checks that writing
 * the scene out is stable. The fixture fills a type registry that the loader and the writer share,
 * and the test drives the left controller through button presses while stepping the scene. The
 * only sign that the instructions ran is the log line, so each phase counts captured lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tovra/input/InputTestSupport.h"
#include "tovra/input/InputTypes.h"
#include "tovra/platform/characters/RegisterCharacterTypes.h"
#include "tovra/platform/characters/Trigger.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/scenefile/SceneLoader.h"
#include "tovra/platform/scenefile/SceneWriter.h"

namespace tovra {
namespace {

// A door a scene author scripts: the left primary button opens it, but only while the left
// grip is held and the left trigger is pulled past half.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Door",
     "components": [
       {"type": "Trigger", "m_TriggerType": "OnInputPress",
        "m_Input": {"type": "InputXRButtonPress", "controller": "Left", "m_Button": "PrimaryButton"},
        "m_Conditions": [
          {"type": "ConditionXRButtonHeldDown", "controller": "Left", "button": "GripButton"},
          {"type": "ConditionXRAxis", "controller": "Left", "axis": "Trigger",
           "m_CompareTo": {"m_Comparison": "Greater",
                           "m_CompareTo": {"type": "GetDecimalConstant", "m_Value": 0.5}}}
        ],
        "m_Instructions": [{"type": "InstructionLog", "m_Text": "open"}]}
     ]}
  ]
})";

class InputSceneFileTest : public testing::InputFixture {
protected:
    // Both sets of types must be registered before a load, because the text mixes character types
    // such as Trigger with input types such as InputXRButtonPress.
    void SetUp() override {
        InputFixture::SetUp();
        characters::RegisterCharacterTypes(registry);
        RegisterInputTypes(registry);
    }

    // Presses and releases the primary button over a few frames; answers the log lines.
    std::vector<std::string> Press(xr::SimulatedDevice& device) {
        engine::LogCapture log;
        // Two frames down give one press edge, so a successful call logs one line and not two. The
        // two frames up let the source see the release, which makes the next call a new press.
        for (bool down : {true, true, false, false}) {
            device.Set(xr::CommonUsages::primaryButton, down);
            scene.Step(0.1f);
        }
        return log.Texts();
    }

    scenefile::TypeRegistry registry;
};

TEST_F(InputSceneFileTest, AScriptedTriggerUsesTheControllerSourceAndConditions) {
    xr::SimulatedDevice& left = ConnectLeft();
    scenefile::LoadResult result = scenefile::SceneLoader(registry).Load(scene, kScene);
    // Stops the test here on a failed load, since the lines below follow the pointer that Find
    // returns.
    ASSERT_TRUE(result.Ok()) << result.ToString();
    auto* trigger = scene.Find("Door")->GetComponent<characters::Trigger>();
    ASSERT_EQ(trigger->m_Conditions.Conditions().size(), 2u);
    EXPECT_EQ(trigger->m_Conditions.Conditions()[0]->Summary(), "GripButton is held down");
    EXPECT_EQ(trigger->m_Conditions.Conditions()[1]->Summary(), "Trigger > 0.5");
    scene.Step(0.1f);  // the source's first frame fetches the device

    // The press is seen, but the grip is up and the trigger is at 0, so neither condition holds.
    EXPECT_TRUE(Press(left).empty());
    left.Set(xr::CommonUsages::gripButton, true);
    left.Set(xr::CommonUsages::trigger, 0.75f);
    EXPECT_EQ(Press(left), std::vector<std::string>{"open"});
    // The grip is still held, so only the axis condition, 0.25 > 0.5, blocks the door this time.
    left.Set(xr::CommonUsages::trigger, 0.25f);
    EXPECT_TRUE(Press(left).empty());

    std::string written = scenefile::SceneWriter(registry).Write(scene);
    engine::Scene again;
    scenefile::LoadResult reloaded = scenefile::SceneLoader(registry).Load(again, written);
    ASSERT_TRUE(reloaded.Ok()) << reloaded.ToString() << written;
    // The second output is compared with the first rather than with kScene, so the layout of the
    // handwritten text does not matter. Anything lost or changed by the reload would show as a
    // difference.
    EXPECT_EQ(scenefile::SceneWriter(registry).Write(again), written);
}

}  // namespace
}  // namespace tovra
