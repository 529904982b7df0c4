/*
 * Checks how coroutines and delayed calls owned by a component advance with the scene's frames,
 * and what ends them. Each test starts work on a Timeline component, steps the scene by fixed
 * amounts, and then looks at the logged calls, the time of resumption or the number of routines
 * still running. The Timeline's own Update and LateUpdate write to the same log as its routines,
 * which shows where in a frame a routine resumes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tovra/platform/engine/Scene.h"

namespace {

class Timeline : public engine::Component {
public:
    std::vector<std::string> calls;

    void Update() override { calls.push_back("Update"); }
    void LateUpdate() override { calls.push_back("LateUpdate"); }

    // Has no end of its own; it runs until its handle is stopped or its owner is switched off or
    // destroyed.
    engine::Routine EveryFrame() {
        calls.push_back("routine start");
        for (;;) {
            co_await engine::NextFrame{};
            calls.push_back("routine");
        }
    }

    // Waits in game time but notes the unscaled clock, so its result can be set beside that of
    // WaitRealSecond.
    engine::Routine WaitGameSecond(float* resumedAt) {
        co_await engine::WaitSeconds{1.0f};
        *resumedAt = GetClock().UnscaledTime();
    }

    engine::Routine WaitRealSecond(float* resumedAt) {
        co_await engine::WaitRealSeconds{1.0f};
        *resumedAt = GetClock().UnscaledTime();
    }

    engine::Routine EndsAtOnce() {
        calls.push_back("only step");
        // Makes the function a coroutine, which it would not be without any co_ keyword.
        co_return;
    }
};

class RoutineTest : public testing::Test {
protected:
    engine::Scene scene;
    // Declared after the scene because its initialiser uses it; the component is held by
    // reference.
    Timeline& timeline = scene.CreateObject("T").AddComponent<Timeline>();
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndNextFrameResumesBetweenUpdateAndLateUpdate) {
    engine::RoutineHandle handle = timeline.StartRoutine(timeline.EveryFrame());
    // The body has already run up to its first co_await, before any frame.
    EXPECT_EQ(timeline.calls, (std::vector<std::string>{"routine start"}));
    EXPECT_TRUE(timeline.IsRoutineRunning(handle));
    timeline.calls.clear();
    scene.Step(0.02f);
    scene.Step(0.02f);
    EXPECT_EQ(timeline.calls, (std::vector<std::string>{"Update", "routine", "LateUpdate", "Update",
                                                        "routine", "LateUpdate"}));
    timeline.StopRoutine(handle);
    timeline.calls.clear();
    scene.Step(0.02f);
    EXPECT_EQ(timeline.calls, (std::vector<std::string>{"Update", "LateUpdate"}));
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    scene.GetClock().SetTimeScale(0.5f);
    float gameResumedAt = -1.0f;
    float realResumedAt = -1.0f;
    timeline.StartRoutine(timeline.WaitGameSecond(&gameResumedAt));
    timeline.StartRoutine(timeline.WaitRealSecond(&realResumedAt));
    for (int frame = 0; frame < 150; ++frame) {
        scene.Step(0.02f);
    }
    // At half speed one game second takes two real ones. The tolerance is one 0.02 frame plus a
    // little rounding, since a wait can end only on a frame.
    EXPECT_NEAR(gameResumedAt, 2.0f, 0.021f);
    EXPECT_NEAR(realResumedAt, 1.0f, 0.021f);
}

TEST_F(RoutineTest, ARoutineEndingInItsFirstStepGivesAnEmptyHandle) {
    engine::RoutineHandle handle = timeline.StartRoutine(timeline.EndsAtOnce());
    EXPECT_FALSE(handle);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwnerObject) {
    timeline.StartRoutine(timeline.EveryFrame());
    // Switching the object off ends the routine, so a new one is started below to test
    // destruction.
    timeline.GetGameObject().SetActive(false);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
    timeline.GetGameObject().SetActive(true);
    timeline.StartRoutine(timeline.EveryFrame());
    scene.DestroyImmediate(timeline.GetGameObject());
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
    // A frame after the destroy must run without the owner; timeline refers to a destroyed
    // component from here on.
    scene.Step(0.02f);
}

TEST_F(RoutineTest, DelayedCallRunsOnceAfterItsGameTime) {
    int calls = 0;
    float calledAt = -1.0f;
    timeline.Invoke(
        [&] {
            ++calls;
            calledAt = scene.GetClock().Time();
        },
        2.0f);
    // Four seconds of frames leave two after the call is due, in which a second call would show.
    for (int frame = 0; frame < 200; ++frame) {
        scene.Step(0.02f);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(calledAt, 2.0f, 0.021f);
}

TEST_F(RoutineTest, DelayedCallIsDroppedWhenItsOwnerIsDestroyed) {
    int calls = 0;
    timeline.Invoke([&] { ++calls; }, 0.1f);
    // Destroys the component alone; its object stays in the scene.
    scene.DestroyImmediate(timeline);
    // 0.4 seconds of frames, well past the 0.1 delay.
    for (int frame = 0; frame < 20; ++frame) {
        scene.Step(0.02f);
    }
    EXPECT_EQ(calls, 0);
}

}  // namespace
