/*
 * Drives the flying movement unit with simulated buttons and sticks in two settings. The fixture
 * tests put it on a character and look at the requests that reach the motion unit, so pointing,
 * heave and noclip are judged without regard to where a body ends up. The last test puts the unit
 * on the whole player rig with its driver and judges the height and speed that result. In both,
 * the unit is configured through a pointer or reference kept from before its ownership passes to
 * the character or rig.
 */
#include "tovra/locomotion/units/UnitPlayerXRFlyingMovement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "tests/tovra/locomotion/DriverFixture.h"
#include "tests/tovra/locomotion/MovementFixture.h"
#include "tovra/input/InputXRButtonHeld.h"
#include "tovra/platform/physics/BoxCollider.h"

namespace {

using locomotion_testing::Near;
using tovra::UnitPlayerXRFlyingMovement;
using tovra::XRButtons;

class FlyingMovementTest : public locomotion_testing::MovementFixture {
protected:
    // Builds a unit with heave up on the primary button, heave down on the secondary one, a
    // controller to point with and two colliders for noclip. All of it is set before
    // MakeCharacter, because noclip is applied at start-up and needs its list by then.
    UnitPlayerXRFlyingMovement& Make(engine::Quaternion rotation = engine::maths::Identity(),
                                     bool noclip = false) {
        auto player = std::make_unique<UnitPlayerXRFlyingMovement>();
        // Taken before the move below; moving the unique_ptr hands over the same object, so the
        // pointer stays good while the character keeps the unit.
        unit = player.get();
        unit->heaveUpInput = tovra::InputXRButtonHeld::Create(XRButtons::PrimaryButton);
        unit->heaveDownInput = tovra::InputXRButtonHeld::Create(XRButtons::SecondaryButton);
        unit->directionController.Reset(&scene.CreateObject("Controller").GetTransform());
        unit->noclip = noclip;
        for (const char* name : {"Wall", "Door"}) {
            engine::GameObject& object = scene.CreateObject(name);
            unit->colliders.emplace_back(&object.AddComponent<physics::BoxCollider>());
        }
        MakeCharacter(std::move(player), nullptr, rotation);
        return *unit;
    }
    // True when every listed collider has the expected trigger state, which an empty list meets as
    // well. Entries are dereferenced without a test, so it must not be called with an empty
    // reference in the list.
    bool Triggers(bool expected) const {
        for (const auto& collider : unit->colliders) {
            if (collider->IsTrigger() != expected) {
                return false;
            }
        }
        return true;
    }

    UnitPlayerXRFlyingMovement* unit = nullptr;
};

TEST_F(FlyingMovementTest, RequestsTheStickAlongThePointingDirection) {
    struct Case {
        const char* what;
        engine::Vector3 controllerEuler;
        engine::Vector2 stick;
        engine::Vector3 request;
    };
    // At 45 degrees the speed of 4 splits evenly into up and forward, 2.83 each. Pitched 30 down
    // it gives -4 * sin 30 = -2 and 4 * cos 30 = 3.46. Unlike walking, the vertical part is kept.
    // The stick is neither clamped nor given a dead zone: (1, 1) asks for a length of 5.66, and
    // 0.01 still asks for 0.04.
    const float h = 4.0f * 0.70710678f;
    const Case cases[] = {
        {"pitched 45 up, forward", {-45, 0, 0}, {0, 1}, {0, h, h}},
        {"pitched 45 up, right", {-45, 0, 0}, {1, 0}, {4, 0, 0}},
        {"pitched 30 down, forward", {30, 0, 0}, {0, 1}, {0, -2, 4 * 0.8660254f}},
        {"level, half forward", {0, 0, 0}, {0, 0.5f}, {0, 0, 2}},
        {"straight down, forward", {90, 0, 0}, {0, 1}, {0, -4, 0}},
        {"diagonal device", {0, 0, 0}, {1, 1}, {4, 0, 4}},
        {"small value at rest", {0, 0, 0}, {0, 0.01f}, {0, 0, 0.04f}},
        {"at rest", {0, 0, 0}, {0, 0}, {0, 0, 0}},
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unit->directionController->SetRotation(engine::maths::Euler(c.controllerEuler));
        Stick(c.stick.x, c.stick.y);
        Frames(1);
        ASSERT_TRUE(LastFrame().requested);
        EXPECT_TRUE(Near(LastFrame().moveDirection, c.request));
    }

    Stick(0, 1);
    Frames(1);
    // Shows that the character was moving, so the zero found after disabling comes from the
    // disable and not from a stick at rest.
    ASSERT_GT(glm::length(motion->MoveDirection()), 1.0f);
    character->SetEnabled(false);
    EXPECT_TRUE(motion->HasHeldRequest());
    EXPECT_EQ(motion->MoveDirection(), engine::Vector3(0.0f)) << "one zero request on disable";
}

TEST_F(FlyingMovementTest, HeaveRequestsComeFirstAndPointAlongTheCharactersUp) {
    // Tilted 90 degrees about its forward axis: the character's up points to world left.
    Make(engine::maths::Euler(0, 0, 90));

    // Without acceleration the stick's request, made last, replaces the heave.
    Button(xr::CommonUsages::primaryButton, true);
    Frames(1);
    EXPECT_EQ(LastFrame().moveDirection, engine::Vector3(0.0f));

    // The heave itself, in the character's own space.
    unit->OnHeaveUp();
    // Speed 4 along the character's up, which is world -x here. A heave along the world's up would
    // have given (0, 4, 0).
    EXPECT_TRUE(Near(motion->MoveDirection(), {-4, 0, 0}));
    unit->OnHeaveDown();
    EXPECT_TRUE(Near(motion->MoveDirection(), {4, 0, 0}));

    // With acceleration each frame pulls toward the heave and then back toward the resting
    // stick: the move direction settles on a velocity between the two, along the character's up.
    motion->SetUseAcceleration(true);
    Frames(60);
    const engine::Vector3 settled = LastFrame().moveDirection;
    EXPECT_LT(settled.x, -0.5f);
    EXPECT_GT(settled.x, -4.0f);
    EXPECT_NEAR(settled.y, 0.0f, 1e-5f);
    EXPECT_NEAR(settled.z, 0.0f, 1e-5f);

    // Holding both buttons heaves up and then down in the same frame.
    Button(xr::CommonUsages::secondaryButton, true);
    Frames(60);
    // The settled x is negative, so a greater x means a weaker lift: the down heave takes back
    // part of the up heave.
    EXPECT_GT(LastFrame().moveDirection.x, settled.x);

    // Not controllable, or not the player: no heave, the motion comes to rest.
    unit->SetIsControllable(false);
    // Both buttons are still held, so coming to rest is due to the control flag and not to a
    // release.
    Frames(200);
    EXPECT_TRUE(Near(LastFrame().moveDirection, {0, 0, 0}, 1e-3f));
    unit->SetIsControllable(true);
    character->SetIsPlayer(false);
    // Called directly rather than through a button, so the handler itself has to refuse when the
    // character is not the player.
    unit->OnHeaveUp();
    EXPECT_FALSE(motion->HasHeldRequest());
}

TEST_F(FlyingMovementTest, NoclipMakesTheListedCollidersTriggersAndBack) {
    Make(engine::maths::Identity(), /*noclip=*/true);
    EXPECT_TRUE(Triggers(true)) << "applied at start-up";
    unit->ToggleNoclip(false);
    EXPECT_FALSE(unit->noclip);
    EXPECT_TRUE(Triggers(false));

    // Scene wiring calls it by name.
    EXPECT_TRUE(unit->InvokeOperation("ToggleNoclip", "True"));
    EXPECT_TRUE(unit->noclip);
    EXPECT_TRUE(Triggers(true));
    EXPECT_TRUE(unit->InvokeOperation("ToggleNoclip", "False"));
    EXPECT_TRUE(Triggers(false));
    // Noclip is off after the call above, so flipping it turns the triggers on.
    EXPECT_TRUE(unit->InvokeOperation("ToggleNoclip"));
    EXPECT_TRUE(Triggers(true)) << "no argument flips it";
    // An argument that cannot be read leaves the state alone instead of counting as False or as a
    // flip; the message names the value that stays.
    EXPECT_TRUE(unit->InvokeOperation("ToggleNoclip", "maybe"));
    EXPECT_TRUE(Triggers(true));
    EXPECT_EQ(log.Count("UnitPlayerXRFlyingMovement: ToggleNoclip expects True or False, got "
                        "\"maybe\"; noclip stays True"),
              1u);

    // Disabling leaves the colliders as they are; empty entries are reported once and skipped.
    character->SetEnabled(false);
    EXPECT_TRUE(Triggers(true));
    // The empty entry goes first, which moves Wall to index 1 and Door to index 2. Both toggles
    // pass over it, yet the message is counted once. Entry 1 is asked directly because Triggers()
    // cannot cope with an empty entry.
    unit->colliders.insert(unit->colliders.begin(), engine::Ref<physics::Collider>());
    unit->ToggleNoclip(false);
    unit->ToggleNoclip(true);
    EXPECT_TRUE(unit->colliders[1]->IsTrigger());
    EXPECT_EQ(log.Count("UnitPlayerXRFlyingMovement: the scene must set every entry of "
                        "colliders; empty entries are skipped by noclip"),
              1u);

    // With nothing to switch, the flag still follows the call.
    unit->colliders.clear();
    unit->ToggleNoclip(false);
    EXPECT_FALSE(unit->noclip);
}

TEST_F(FlyingMovementTest, DefaultsAndAMissingDirectionController) {
    UnitPlayerXRFlyingMovement defaults;
    EXPECT_EQ(defaults.ToString(), "Directional");
    EXPECT_FALSE(defaults.noclip);
    EXPECT_TRUE(defaults.colliders.empty());
    // The cast gives null both for a slot without a source and for a source of another type, so
    // one check covers both.
    EXPECT_NE(dynamic_cast<tovra::InputXRButtonHeld*>(defaults.heaveUpInput.Source()), nullptr);
    EXPECT_NE(dynamic_cast<tovra::InputXRButtonHeld*>(defaults.heaveDownInput.Source()), nullptr);

    // This unit is left without a direction controller. Two frames with the stick pushed would
    // each have reason to complain, but only one message may appear, and a zero request is still
    // made.
    MakeCharacter(std::make_unique<UnitPlayerXRFlyingMovement>());
    Stick(0, 1);
    Frames(2);
    EXPECT_TRUE(LastFrame().requested);
    EXPECT_EQ(LastFrame().moveDirection, engine::Vector3(0.0f));
    EXPECT_EQ(log.Count("UnitPlayerXRFlyingMovement: the scene must set directionController; "
                        "the stick does not move the character"),
              1u);
}

}  // namespace

namespace {

// In flight on the player rig, the motion unit's defaults with gravity off (as a flight sets it).
TEST(FlyingOnThePlayerRig, ATapOfHeaveEasesOffAndTheSpeedKeepsToTheLimit) {
    struct Case {
        const char* what;
        engine::Vector2 stick;
    };
    const Case cases[] = {
        {"heave alone", {0, 0}},
        {"heave while flying forward", {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto flying = std::make_unique<UnitPlayerXRFlyingMovement>();
        // Refers to the unit itself, not to the unique_ptr, so it stays usable after the move into
        // the fixture.
        UnitPlayerXRFlyingMovement& unit = *flying;
        unit.heaveUpInput = tovra::InputXRButtonHeld::Create(XRButtons::PrimaryButton);
        unit.heaveDownInput = tovra::InputXRButtonHeld::Create(XRButtons::SecondaryButton);
        locomotion_testing::DriverFixture f({0, 0, 0}, true, std::move(flying));
        // Can only be set once the fixture has built the rig, since the head does not exist
        // before.
        unit.directionController.Reset(f.rig.head);
        f.driver->flying = true;
        f.motion->SetGravityUpwards(0.0f);
        f.motion->SetGravityDownwards(0.0f);
        f.Frames(30);
        const float start = f.Feet().y;
        float fastest = 0.0f;
        // Steps one frame at a time and keeps the highest speed seen, because a short overshoot
        // would be gone by the time a phase ends.
        auto fly = [&](int frames) {
            for (int frame = 0; frame < frames; ++frame) {
                f.Frames(1);
                fastest = std::max(fastest, glm::length(f.Velocity()));
            }
        };
        f.Stick(c.stick.x, c.stick.y);
        f.right->Set(xr::CommonUsages::primaryButton, true);
        fly(45);  // half a second
        ASSERT_GT(f.Feet().y - start, 0.3f) << "it heaves";
        f.right->Set(xr::CommonUsages::primaryButton, false);
        // In the second case the stick stays pushed forward, so only the vertical part of the
        // velocity is expected to die away.
        fly(180);  // two seconds
        EXPECT_LT(std::abs(f.Velocity().y), 0.05f);
        // Two more seconds give a small leftover climb time to add up, which the bound on the
        // height would then show.
        fly(180);
        EXPECT_LE(f.Feet().y - start, 3.0f);
        // Heaving and flying forward ask for 4 each at right angles, together a length of 5.66.
        // The limit is on the total speed: 4 with one percent to spare, 4.04.
        EXPECT_LE(fastest, f.motion->LinearSpeed() * 1.01f);
    }
}

}  // namespace
