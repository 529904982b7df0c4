// Once running, a frame of each movement and turning unit allocates nothing, whatever the stick
// and the held buttons do.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/support/AllocationCounter.h"
#include "tests/tovra/locomotion/MovementFixture.h"
#include "tovra/input/InputXRButtonHeld.h"
#include "tovra/locomotion/units/UnitFacingXRSmoothTurn.h"
#include "tovra/locomotion/units/UnitFacingXRSmoothTurn6DOF.h"
#include "tovra/locomotion/units/UnitFacingXRSnapTurn.h"
#include "tovra/locomotion/units/UnitFacingXRSnapTurn6DOF.h"
#include "tovra/locomotion/units/UnitPlayerXRFlyingMovement.h"
#include "tovra/locomotion/units/UnitPlayerXRStandardMovement.h"
#include "tovra/platform/characters/GetGameObjectSelf.h"
#include "tovra/platform/characters/UnitPlayerIdle.h"

namespace {

characters::PropertyGetGameObject Self() {
    // The property takes ownership of its getter, so each unit gets a new one.
    return characters::PropertyGetGameObject(std::make_unique<characters::GetGameObjectSelf>());
}

class MovementSteadyStateTest : public locomotion_testing::MovementFixture {
protected:
    // Sweeps the stick round and back through the centre, holding the trigger (a button no
    // unit here toggles on) half of the time.
    std::size_t AllocationsOverFrames() {
        // Lets first-use allocations happen before the counter exists.
        Frames(3);
        testing_support::AllocationCounter counter;
        for (int frame = 0; frame < 120; ++frame) {
            float angle = static_cast<float>(frame) * 0.3f;
            // Ten frames at full reach, then ten near the centre. At 0.3 radians a frame, the 120
            // frames take the angle round more than five times.
            float reach = (frame / 10) % 2 == 0 ? 1.0f : 0.05f;
            Stick(reach * std::cos(angle), reach * std::sin(angle));
            // Seven frames down, seven up, out of step with the reach: frames 0 to 6 are full and
            // held, 7 to 9 full and released, 10 to 13 near centre and released, 14 to 19 near
            // centre and held.
            Button(xr::CommonUsages::triggerButton, (frame / 7) % 2 == 0);
            Frames(1);
        }
        return counter.Count();
    }
};

TEST_F(MovementSteadyStateTest, EveryUnitRunsWithoutAllocating) {
    // Shared by several setups and made outside them, so it outlasts each character destroyed in
    // the loop.
    engine::Transform& controller = scene.CreateObject("Controller").GetTransform();
    controller.SetRotation(engine::maths::Euler(20, 30, 0));

    // Stored as functions so that each character is made only when its turn comes, after the
    // previous one is gone.
    const std::function<void()> setups[] = {
        [&] {
            auto unit = std::make_unique<tovra::UnitPlayerXRStandardMovement>();
            unit->directionController.Reset(&controller);
            MakeCharacter(std::move(unit));
        },
        [&] {
            auto unit = std::make_unique<tovra::UnitPlayerXRFlyingMovement>();
            unit->directionController.Reset(&controller);
            unit->heaveUpInput = tovra::InputXRButtonHeld::Create(tovra::XRButtons::TriggerButton);
            MakeCharacter(std::move(unit));
            // Must follow MakeCharacter, which creates the motion unit and turns acceleration off.
            motion->SetUseAcceleration(true);
        },
        [&] {
            auto unit = std::make_unique<tovra::UnitFacingXRSmoothTurn>();
            unit->pivot = Self();
            MakeCharacter(std::make_unique<characters::UnitPlayerIdle>(), std::move(unit));
        },
        [&] {
            auto unit = std::make_unique<tovra::UnitFacingXRSmoothTurn6DOF>();
            unit->pivot = Self();
            unit->head.Reset(&controller);
            unit->sensitivity = 90.0f;
            MakeCharacter(std::make_unique<characters::UnitPlayerIdle>(), std::move(unit));
        },
        [&] {
            auto unit = std::make_unique<tovra::UnitFacingXRSnapTurn>();
            unit->pivot = Self();
            MakeCharacter(std::make_unique<characters::UnitPlayerIdle>(), std::move(unit));
        },
        [&] {
            MakeCharacter(std::make_unique<characters::UnitPlayerIdle>(),
                          std::make_unique<tovra::UnitFacingXRSnapTurn6DOF>());
        },
    };
    int index = 0;
    for (const auto& setup : setups) {
        // Names the failing setup by its place in the array, from 0 for standard movement to 5 for
        // the 6DOF snap turn.
        SCOPED_TRACE(index++);
        setup();
        const engine::Quaternion before = Root().Rotation();
        // The count covers the whole scene step, probe included. Its 3 + 120 entries fit the 1024
        // reserved, so recording them does not allocate.
        EXPECT_EQ(AllocationsOverFrames(), 0u);
        EXPECT_TRUE(log.lines.empty());
        // The unit did its work meanwhile: it moved or turned the character.
        bool moved = false;
        for (const auto& frame : probe->frames) {
            moved = moved || glm::length(frame.moveDirection) > 0.1f;
        }
        // Movement units pass by the probed direction, turning units by rotation. The tolerance
        // bounds 1 - |dot|, which is 1 - cos(half the angle), so a turn must exceed about 5
        // degrees. Only the final rotation is compared, so turns that cancel out would not count.
        EXPECT_TRUE(moved || !locomotion_testing::SameRotation(Root().Rotation(), before, 1e-3f));
        // Leaves the scene free for the next character. The fixture's character, motion and probe
        // pointers dangle until MakeCharacter sets them again.
        scene.DestroyImmediate(character->GetGameObject());
    }
}

}  // namespace
