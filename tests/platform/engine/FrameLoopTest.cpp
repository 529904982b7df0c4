/*
 * Steps an engine scene by hand and checks which component callbacks run, in what order, and what
 * the clock, references and current scene read afterwards. Recorder components append
 * "name.Callback" strings through a file-wide pointer to the fixture's vector, so a test acts on
 * the scene, compares the list and clears it before the next phase. Adding a component to an
 * active object already logs calls, and its first frame adds a Start, so several tests run a frame
 * or clear the list before the part they measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"

namespace {

// Points at the running fixture's vector from SetUp to TearDown and is null otherwise; Record
// drops calls while it is null.
std::vector<std::string>* g_calls = nullptr;

void Record(const std::string& call) {
    if (g_calls != nullptr) {
        g_calls->push_back(call);
    }
}

class Recorder : public engine::Component {
public:
    explicit Recorder(std::string name = "r", int order = 0)
        : name_(std::move(name)), order_(order) {}
    // Lower values run earlier within a pass, and components with equal values run in the order
    // they were added.
    int ExecutionOrder() const override { return order_; }
    void Awake() override { Record(name_ + ".Awake"); }
    void OnEnable() override { Record(name_ + ".OnEnable"); }
    void Start() override { Record(name_ + ".Start"); }
    void FixedUpdate() override { Record(name_ + ".FixedUpdate"); }
    void Update() override { Record(name_ + ".Update"); }
    void AnimationUpdate() override { Record(name_ + ".AnimationUpdate"); }
    void LateUpdate() override { Record(name_ + ".LateUpdate"); }
    void OnDisable() override { Record(name_ + ".OnDisable"); }
    void OnDestroy() override { Record(name_ + ".OnDestroy"); }

private:
    std::string name_;
    int order_;
};

class FrameLoopTest : public testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    // gtest calls TearDown before it destroys the fixture, so any callback made while the scene is
    // torn down meets a null pointer and is dropped.
    void TearDown() override { g_calls = nullptr; }

    // Declared before the scene, so it is destroyed after it.
    std::vector<std::string> calls;
    engine::Scene scene;
};

TEST_F(FrameLoopTest, OneFrameRunsEachPassInOrderWithEveryDueFixedStep) {
    scene.GetClock().SetFixedDeltaTime(0.02f);
    engine::GameObject& object = scene.CreateObject("A");
    object.AddComponent<Recorder>("a");
    // Awake and OnEnable run inside AddComponent itself, while Start waits for the first frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    calls.clear();

    scene.Step(0.05f);  // two fixed steps are due, half a step is carried over
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.FixedUpdate",
                                               "a.Update", "a.AnimationUpdate", "a.LateUpdate"}));
    calls.clear();
    scene.Step(0.01f);  // the carried half step completes one more
    EXPECT_EQ(calls, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.AnimationUpdate",
                                               "a.LateUpdate"}));
}

TEST_F(FrameLoopTest, EqualFrameAndStepLengthsGiveExactlyOneStepAFrame) {
    // With equal lengths, rounding in the carried-over time could give a frame no step and a later
    // one two. Running 900 frames, ten seconds' worth, gives such drift time to show.
    scene.GetClock().SetFixedDeltaTime(1.0f / 90.0f);
    scene.CreateObject("A").AddComponent<Recorder>("a");
    for (int frame = 0; frame < 900; ++frame) {
        calls.clear();
        scene.Step(1.0f / 90.0f);
        ASSERT_EQ(std::count(calls.begin(), calls.end(), "a.FixedUpdate"), 1) << frame;
    }
}

TEST_F(FrameLoopTest, ExecutionOrderThenCreationOrderWithinAPass) {
    engine::GameObject& object = scene.CreateObject("A");
    // Added out of order on purpose: the two at -5 tie and fall back to creation order, and 10
    // comes last although it was added first.
    object.AddComponent<Recorder>("late", 10);
    object.AddComponent<Recorder>("first", -5);
    object.AddComponent<Recorder>("second", -5);
    // This frame takes the Start calls, so the next one holds just the regular passes.
    scene.Step(0.0f);
    calls.clear();
    scene.Step(0.0f);
    std::vector<std::string> updates;
    for (const std::string& call : calls) {
        // The dot matters: "first.LateUpdate" and "first.FixedUpdate" also end in "Update" but not
        // in ".Update".
        if (call.ends_with(".Update")) {
            updates.push_back(call);
        }
    }
    EXPECT_EQ(updates, (std::vector<std::string>{"first.Update", "second.Update", "late.Update"}));
}

TEST_F(FrameLoopTest, ComponentsOnInactiveObjectsWaitToAwakeAndStopRunning) {
    engine::GameObject& parent = scene.CreateObject("P");
    engine::GameObject& child = scene.CreateObject("C", &parent.GetTransform());
    // Switched off before the component is added, so its Awake has to wait.
    parent.SetActive(false);
    child.AddComponent<Recorder>("c");
    EXPECT_TRUE(calls.empty());
    scene.Step(0.02f);
    EXPECT_TRUE(calls.empty());

    parent.SetActive(true);
    // Both calls come from within SetActive, with no frame stepped in between.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    calls.clear();
    parent.SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
    // The child's own flag is untouched; the parent alone holds it off.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
}

// Active in the hierarchy is kept per object: re-parenting takes it up, down the whole subtree.
TEST_F(FrameLoopTest, ReparentingUnderAnInactiveObjectSwitchesTheSubtreeOffAndBack) {
    engine::GameObject& off = scene.CreateObject("Off");
    off.SetActive(false);
    engine::GameObject& mover = scene.CreateObject("Mover");
    engine::GameObject& below = scene.CreateObject("Below", &mover.GetTransform());
    engine::GameObject& sleeper = scene.CreateObject("Sleeper", &below.GetTransform());
    sleeper.SetActive(false);
    below.AddComponent<Recorder>("below");
    // Added to an object that is switched off, so it is not yet awake or enabled when the moves
    // below happen.
    Recorder& asleep = sleeper.AddComponent<Recorder>("sleeper");
    calls.clear();

    mover.GetTransform().SetParent(&off.GetTransform());
    // One call for the whole subtree: sleeper was not enabled, so it has nothing to disable.
    EXPECT_EQ(calls, (std::vector<std::string>{"below.OnDisable"}));
    EXPECT_FALSE(mover.ActiveInHierarchy());
    EXPECT_FALSE(below.ActiveInHierarchy());
    EXPECT_FALSE(sleeper.ActiveInHierarchy());
    calls.clear();
    scene.Step(0.02f);
    EXPECT_TRUE(calls.empty());

    mover.GetTransform().SetParent(nullptr, false);
    // Coming back gives OnEnable without a second Awake.
    EXPECT_EQ(calls, (std::vector<std::string>{"below.OnEnable"}));
    EXPECT_TRUE(below.ActiveInHierarchy());
    EXPECT_FALSE(sleeper.ActiveInHierarchy()) << "switched off itself, it stays off";
    EXPECT_FALSE(asleep.IsActiveAndEnabled());
    // Its own flag was the last thing holding it off, so it becomes active and enabled at once.
    sleeper.SetActive(true);
    EXPECT_TRUE(asleep.IsActiveAndEnabled());
    calls.clear();
    scene.Step(0.02f);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "below.Update"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "sleeper.Update"), calls.end());
}

TEST_F(FrameLoopTest, CreationBatchAwakensEverythingWhenItEnds) {
    {
        // The named variable keeps the batch open until the closing brace, so both objects are
        // built before either component wakes.
        auto batch = scene.BatchCreation();
        scene.CreateObject("A").AddComponent<Recorder>("a");
        scene.CreateObject("B").AddComponent<Recorder>("b");
        EXPECT_TRUE(calls.empty());
    }
    // Each component gets its Awake and OnEnable together, in creation order, rather than all
    // Awakes first.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(FrameLoopTest, DeferredDestroyRunsAtTheEndOfTheFrameAndReferencesReadAbsent) {
    engine::GameObject& object = scene.CreateObject("A");
    Recorder& recorder = object.AddComponent<Recorder>("a");
    engine::Ref<Recorder> reference(&recorder);
    engine::Ref<engine::GameObject> objectReference(&object);
    scene.Step(0.0f);
    calls.clear();

    scene.Destroy(object);
    EXPECT_TRUE(reference);  // still there until the frame ends
    scene.Step(0.0f);
    // An object marked for destruction still gets its passes in that frame. There is no
    // FixedUpdate because a step of zero adds no time.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "a.AnimationUpdate", "a.LateUpdate",
                                               "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(reference);
    // The reference was set from a live pointer, yet it must also compare equal to null once its
    // target is gone.
    EXPECT_TRUE(reference == nullptr);
    EXPECT_FALSE(objectReference);
    EXPECT_EQ(scene.Find("A"), nullptr);
}

TEST_F(FrameLoopTest, DestroyImmediateOfAComponentKeepsItsSiblings) {
    engine::GameObject& object = scene.CreateObject("A");
    Recorder& doomed = object.AddComponent<Recorder>("doomed");
    Recorder& kept = object.AddComponent<Recorder>("kept");
    engine::Ref<Recorder> reference(&doomed);
    engine::Ref<Recorder> keptReference(&kept);
    // Both read once while alive, and a copy made, before the destroy.
    ASSERT_TRUE(reference);
    ASSERT_TRUE(keptReference);
    engine::Ref<Recorder> copy = reference;
    calls.clear();
    scene.DestroyImmediate(doomed);
    // Both calls come from inside DestroyImmediate, before any frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"doomed.OnDisable", "doomed.OnDestroy"}));
    EXPECT_FALSE(reference);
    EXPECT_FALSE(copy);
    // The sibling is still found at the same address, so removing a component does not move the
    // others.
    EXPECT_EQ(keptReference.Get(), &kept);
    EXPECT_EQ(object.Components().size(), 1u);
    calls.clear();
    scene.Step(0.0f);
    // No frame had run before the destroy, so both Starts were pending; doomed, added first, would
    // have led the list had it stayed registered.
    EXPECT_EQ(calls.front(), "kept.Start");
}

TEST_F(FrameLoopTest, DisablingAComponentStopsItsPassesUntilEnabledAgain) {
    Recorder& recorder = scene.CreateObject("A").AddComponent<Recorder>("a");
    scene.Step(0.0f);
    recorder.SetEnabled(false);
    // Clears away the calls logged so far, so the frame below is judged alone.
    calls.clear();
    scene.Step(0.0f);
    EXPECT_TRUE(calls.empty());
    recorder.SetEnabled(true);
    // Enabling again runs OnEnable at once, without repeating Awake.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnEnable"}));
}

TEST_F(FrameLoopTest, TimeScaleScalesGameTimeButNotUnscaledTime) {
    engine::Clock& clock = scene.GetClock();
    clock.SetTimeScale(0.5f);
    for (int i = 0; i < 10; ++i) {
        scene.Step(0.1f);
    }
    // Ten frames of 0.1 make 1.0 of unscaled time, and half of that, 0.5, of game time.
    EXPECT_NEAR(clock.Time(), 0.5f, 1e-5f);
    EXPECT_NEAR(clock.UnscaledTime(), 1.0f, 1e-5f);
    EXPECT_EQ(clock.FrameCount(), 10);
    clock.SetTimeScale(0.0f);
    // At scale 0 the frame still runs but adds nothing to game time.
    scene.Step(0.1f);
    EXPECT_NEAR(clock.Time(), 0.5f, 1e-5f);
    EXPECT_NEAR(clock.DeltaTime(), 0.0f, 1e-7f);

    // A scale that is not finite would make every later reading NaN or infinite.
    engine::LogCapture log;
    clock.SetTimeScale(2.0f);
    clock.SetTimeScale(std::nanf(""));
    clock.SetTimeScale(INFINITY);
    scene.Step(0.1f);
    // Both refused values leave the scale at 2, so the frame adds 0.1 * 2 to the 0.5 already
    // reached.
    EXPECT_NEAR(clock.Time(), 0.7f, 1e-5f);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Clock refused a time scale that is not finite (nan); it stays 2",
                               "Clock refused a time scale that is not finite (inf); it stays 2"}));
}

// Records which scene is current in its frame pass, and can step a second scene from there.
class SceneWatcher : public engine::Component {
public:
    void Update() override {
        seen = engine::Scene::Current();
        if (inner != nullptr) {
            inner->Step(0.1f);
            seenAfterInner = engine::Scene::Current();
        }
    }
    const engine::Scene* seen = nullptr;
    const engine::Scene* seenAfterInner = nullptr;
    // Stays null in the inner scene's watcher, which ends the nesting after one level.
    engine::Scene* inner = nullptr;
};

TEST_F(FrameLoopTest, CurrentSceneIsTheSteppingOneInItsFrameAndTheLastMadeBetweenFrames) {
    auto inner = std::make_unique<engine::Scene>();
    SceneWatcher& innerWatcher = inner->CreateObject("Inner").AddComponent<SceneWatcher>();
    SceneWatcher& watcher = scene.CreateObject("Outer").AddComponent<SceneWatcher>();
    watcher.inner = inner.get();
    // The inner scene was made after the fixture's, so it is the current one between frames.
    EXPECT_EQ(engine::Scene::Current(), inner.get());
    scene.Step(0.1f);
    EXPECT_EQ(watcher.seen, &scene);
    EXPECT_EQ(innerWatcher.seen, inner.get());
    // Ending the nested frame must hand the current scene back to the outer frame, not leave the
    // inner one or the last made in place.
    EXPECT_EQ(watcher.seenAfterInner, &scene);
    EXPECT_EQ(engine::Scene::Current(), inner.get());
    // Cleared before the scene it points to is destroyed, so the outer watcher keeps no dangling
    // pointer.
    watcher.inner = nullptr;
    inner.reset();
    // With the newest scene gone, the one made before it becomes current again.
    EXPECT_EQ(engine::Scene::Current(), &scene);
}

// Changes its transform in both the fixed and the frame pass, so the allocation test measures
// frames in which transforms really move.
class Spinner : public engine::Component {
public:
    void Update() override {
        GetTransform().SetLocalRotation(GetTransform().LocalRotation() *
                                        engine::maths::Euler(0, 1, 0));
    }
    void FixedUpdate() override {
        GetTransform().SetLocalPosition(GetTransform().Position() + 0.01f);
    }
};

TEST_F(FrameLoopTest, SteadyFramesAllocateNothing) {
    for (int i = 0; i < 100; ++i) {
        engine::GameObject& object = scene.CreateObject("Object " + std::to_string(i));
        object.AddComponent<Spinner>();
        // Children under moving parents bring the hierarchy into the measurement: 200 components
        // on 200 objects.
        scene.CreateObject("Child", &object.GetTransform()).AddComponent<Spinner>();
    }
    // Two frames before the counter exists keep the first Start calls and any first growth of
    // buffers out of the count.
    scene.Step(0.02f);
    scene.Step(0.02f);
    testing_support::AllocationCounter counter;
    for (int i = 0; i < 200; ++i) {
        scene.Step(0.02f);
    }
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
