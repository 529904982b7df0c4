/*
 * Builds small object trees and checks how active flags travel from a master to the trees that
 * mirror it. In each frame a master raises its scene's event with a map from the names of the
 * objects below it to their own active flags. An enabled sync of that scene sets the objects below
 * itself whose names are in the map and leaves the rest alone. The link between both sides is the
 * name, so duplicate names, renames and several masters decide the outcome, and the fixture can
 * listen on the same event to see what was sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/scene/MasterHierarchyController.h"
#include "tovra/scene/SyncHierarchyToMaster.h"

namespace {

using tovra::MasterHierarchyController;
using tovra::SyncHierarchyToMaster;
using HierarchyStates = MasterHierarchyController::HierarchyStates;

class HierarchyMirroringTest : public ::testing::Test {
protected:
    // Sets the object's own flag only. An object made active below an inactive parent keeps a flag
    // of true, which several tests rely on.
    engine::GameObject& Make(const std::string& name, engine::GameObject* parent = nullptr,
                             bool active = true) {
        engine::GameObject& object =
            scene.CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
        object.SetActive(active);
        return object;
    }

    // Records every raise of the scene's event while the test runs.
    void Listen() {
        // The map is stored by copy, so each raise can be checked after later frames have
        // published again. The callback holds `this`, and `raises` is destroyed before the scene,
        // so the listener has to be removed in TearDown.
        listener = MasterHierarchyController::HierarchyChanged(scene).Add(
            [this](const HierarchyStates& states) { raises.push_back(states); });
    }
    void TearDown() override {
        MasterHierarchyController::HierarchyChanged(scene).Remove(listener);
    }

    engine::Scene scene;
    // Stays 0 in tests that do not call Listen; TearDown then passes that 0 to Remove.
    engine::ListenerId listener = 0;
    std::vector<HierarchyStates> raises;
};

// An empty map is still sent, once a frame, so three frames give three raises. The sync has one
// child on and one off to show that names missing from the map change neither.
TEST_F(HierarchyMirroringTest, MasterWithoutChildrenRaisesAnEmptyMapEveryFrame) {
    Make("Master").AddComponent<MasterHierarchyController>();
    engine::GameObject& sync = Make("Sync");
    sync.AddComponent<SyncHierarchyToMaster>();
    engine::GameObject& on = Make("On", &sync);
    engine::GameObject& off = Make("Off", &sync, false);
    Listen();

    for (int frame = 0; frame < 3; ++frame) {
        scene.Step(0.02f);
    }

    ASSERT_EQ(raises.size(), 3u);
    for (const HierarchyStates& states : raises) {
        EXPECT_TRUE(states.empty());
    }
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());
}

TEST_F(HierarchyMirroringTest, SyncFollowsTheMastersOwnFlagsByName) {
    // The master's walk: Door, Lamp, Box, Lid, Twin, Group, Twin (the last Twin decides).
    engine::GameObject& master = Make("Rig");
    master.AddComponent<MasterHierarchyController>();
    engine::GameObject& door = Make("Door", &master);
    Make("Lamp", &door, false);
    // Box is off while Lid below it stays on by its own flag. The map must say true for Lid, which
    // tells the own flag apart from being active in the hierarchy.
    engine::GameObject& box = Make("Box", &master, false);
    Make("Lid", &box);  // switched on itself, inactive only through Box
    Make("Twin", &master);
    engine::GameObject& group = Make("Group", &master);
    // The second Twin comes later in the walk and is off, so it overwrites the first one's true
    // under the shared name.
    Make("Twin", &group, false);

    // Named like a published object: its own flag must never be touched.
    engine::GameObject& sync = Make("Lamp");
    sync.AddComponent<SyncHierarchyToMaster>();
    engine::GameObject& syncBox = Make("Box", &sync);
    engine::GameObject& syncLid = Make("Lid", &syncBox, false);
    engine::GameObject& syncTwin = Make("Twin", &sync);
    engine::GameObject& other = Make("Other", &sync, false);
    // Starts off while the master's Rig is on. If the master published itself, this object would
    // be switched on.
    engine::GameObject& rig = Make("Rig", &sync, false);
    engine::GameObject& syncDoor = Make("Door", &sync, false);
    engine::GameObject& nest = Make("Nest", &sync);
    engine::GameObject& nestedDoor = Make("Door", &nest, false);
    Listen();

    scene.Step(0.02f);

    ASSERT_EQ(raises.size(), 1u);
    // Seven objects are walked but six names remain, because both Twins share one entry.
    const HierarchyStates expected{{"Box", false},  {"Door", true}, {"Group", true},
                                   {"Lamp", false}, {"Lid", true},  {"Twin", false}};
    EXPECT_EQ(raises[0], expected);

    EXPECT_FALSE(syncBox.ActiveSelf());
    EXPECT_TRUE(syncLid.ActiveSelf()) << "the walk goes on below an object it switched off";
    EXPECT_FALSE(syncTwin.ActiveSelf());
    EXPECT_TRUE(syncDoor.ActiveSelf());
    EXPECT_TRUE(nestedDoor.ActiveSelf()) << "every object of a published name is set";
    EXPECT_FALSE(other.ActiveSelf()) << "names not published are left alone";
    EXPECT_FALSE(rig.ActiveSelf()) << "the master's own object is not published";
    EXPECT_TRUE(sync.ActiveSelf());
    EXPECT_TRUE(master.ActiveSelf());

    // Every frame is published afresh: nothing of the last map lingers.
    box.SetActive(true);
    group.SetName("Band");
    scene.Step(0.02f);
    ASSERT_EQ(raises.size(), 2u);
    // Band takes the place of Group, and Box now reads true. A map that kept old entries would
    // still hold Group.
    const HierarchyStates next{{"Band", true},  {"Box", true}, {"Door", true},
                               {"Lamp", false}, {"Lid", true}, {"Twin", false}};
    EXPECT_EQ(raises[1], next);
    EXPECT_TRUE(syncBox.ActiveSelf());
}

// Both masters raise the same event within one frame. Shared is set to true by the first and then
// to false by the second. OnlyFirst is absent from the second map, so what the first master set
// stays in force.
TEST_F(HierarchyMirroringTest, TwoMastersApplyInTurnAndTheLaterOneDecides) {
    engine::GameObject& first = Make("First");
    first.AddComponent<MasterHierarchyController>();
    Make("Shared", &first, true);
    Make("OnlyFirst", &first, false);
    engine::GameObject& second = Make("Second");
    second.AddComponent<MasterHierarchyController>();
    Make("Shared", &second, false);

    engine::GameObject& sync = Make("Sync");
    sync.AddComponent<SyncHierarchyToMaster>();
    engine::GameObject& shared = Make("Shared", &sync);
    engine::GameObject& onlyFirst = Make("OnlyFirst", &sync);
    Listen();

    scene.Step(0.02f);

    ASSERT_EQ(raises.size(), 2u);
    EXPECT_EQ(raises[0], (HierarchyStates{{"OnlyFirst", false}, {"Shared", true}}));
    EXPECT_EQ(raises[1], (HierarchyStates{{"Shared", false}}));
    EXPECT_FALSE(shared.ActiveSelf());
    EXPECT_FALSE(onlyFirst.ActiveSelf());
}

// Both lights go on in the first frame. The master's light then goes off while the first sync is
// disabled, so only the second copy follows. After the sync is enabled again, the next published
// map brings its copy up to date.
TEST_F(HierarchyMirroringTest, DisabledSyncKeepsItsLastFlagsWhileOthersFollow) {
    engine::GameObject& master = Make("Master");
    master.AddComponent<MasterHierarchyController>();
    engine::GameObject& light = Make("Light", &master);

    engine::GameObject& a = Make("A");
    auto& syncA = a.AddComponent<SyncHierarchyToMaster>();
    engine::GameObject& lightA = Make("Light", &a, false);
    engine::GameObject& b = Make("B");
    b.AddComponent<SyncHierarchyToMaster>();
    engine::GameObject& lightB = Make("Light", &b, false);

    scene.Step(0.02f);
    ASSERT_TRUE(lightA.ActiveSelf());
    ASSERT_TRUE(lightB.ActiveSelf());

    syncA.SetEnabled(false);
    light.SetActive(false);
    scene.Step(0.02f);
    EXPECT_TRUE(lightA.ActiveSelf());
    EXPECT_FALSE(lightB.ActiveSelf());

    syncA.SetEnabled(true);
    scene.Step(0.02f);
    EXPECT_FALSE(lightA.ActiveSelf());
}

TEST_F(HierarchyMirroringTest, EverySceneHasItsOwnSubscribersAndASyncLeavesWithItsScene) {
    // Taken as a baseline, so that the later checks do not depend on how many listeners a scene
    // starts with.
    const std::size_t before = MasterHierarchyController::HierarchyChanged(scene).ListenerCount();
    engine::GameObject& master = Make("Master");
    master.AddComponent<MasterHierarchyController>();
    Make("Light", &master, false);
    {
        // Lives in its own block so that it is destroyed, along with its sync, while the outer
        // scene goes on publishing.
        engine::Scene other;
        engine::GameObject& sync = other.CreateObject("Sync");
        sync.AddComponent<SyncHierarchyToMaster>();
        engine::GameObject& light = other.CreateObject("Light", &sync.GetTransform());
        other.Step(0.02f);
        EXPECT_EQ(MasterHierarchyController::HierarchyChanged(other).ListenerCount(), 1u);
        EXPECT_EQ(MasterHierarchyController::HierarchyChanged(scene).ListenerCount(), before);
        // This scene's master publishes "Light" off; the other scene's sync does not hear it.
        scene.Step(0.02f);
        EXPECT_TRUE(light.ActiveSelf());
    }
    // The other scene's sync went with it: publishing here reaches nothing that is gone.
    scene.Step(0.02f);
    // The count is unchanged after the other scene is gone, so its sync was never entered in this
    // scene's list.
    EXPECT_EQ(MasterHierarchyController::HierarchyChanged(scene).ListenerCount(), before);
}

// Does not call Listen, because storing a copy of each map would allocate and spoil the count. The
// sync is part of the measurement, since applying the map happens inside the raise.
TEST_F(HierarchyMirroringTest, SteadyPublishingDoesNotAllocate) {
    engine::GameObject& master = Make("Master");
    auto& controller = master.AddComponent<MasterHierarchyController>();
    engine::GameObject& sync = Make("Sync");
    sync.AddComponent<SyncHierarchyToMaster>();
    for (int i = 0; i < 20; ++i) {
        const std::string name =
            (i % 3 == 0 ? "A rather long object name number " : "Obj") + std::to_string(i % 15);
        engine::GameObject& published = Make(name, &master, i % 2 == 0);
        Make(name, &published);
        Make(name, &sync);
    }
    // The first frame makes the entries, the second the list they are recycled through.
    controller.Update();
    controller.Update();

    // Starts after two warm-up updates, so the ten that follow must manage with the storage
    // already in place.
    testing_support::AllocationCounter counter;
    for (int frame = 0; frame < 10; ++frame) {
        controller.Update();
    }
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
