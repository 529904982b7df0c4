/*
 * Checks that a follower gives one transform the yaw of another, bit for bit, whichever of the two
 * was changed between calls. One table of steps runs on the same follower, head and body, so each
 * step starts from the state the step before it left. After each step the body is compared with a
 * third transform, turned directly from the head's present yaw.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tovra/embodiment/YawFollower.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/Transform.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::maths::Euler;

// Compares bit patterns, not values: 0.0 and -0.0 count as different, and an angle that is merely
// close fails.
bool SameBits(Quaternion a, Quaternion b) {
    return std::memcmp(&a, &b, sizeof(Quaternion)) == 0;
}

// What following means: the target turned as SetLocalEulerAngles turns it by the source's yaw.
Quaternion Expected(const Transform& source, Transform& scratch) {
    // Pitch and roll are dropped. The yaw is read back from the source's rotation rather than from
    // the step table, so rounding in that conversion is part of the expected value.
    scratch.SetLocalEulerAngles({0.0f, source.LocalEulerAngles().y, 0.0f});
    return scratch.LocalRotation();
}

class YawFollowerTest : public testing::Test {
protected:
    engine::Scene scene;
    Transform& head = scene.CreateObject("Head").GetTransform();
    Transform& body = scene.CreateObject("Body").GetTransform();
    Transform& scratch = scene.CreateObject("Scratch").GetTransform();
    tovra::YawFollower follower;
};

TEST_F(YawFollowerTest, TurnsTheTargetByTheSourceYawEveryTimeEitherChanged) {
    // Each step changes the head, the body behind the follower's back, or nothing.
    struct Step {
        const char* what;
        bool turnHead;
        Vector3 headDegrees;
        bool turnBody;
        Vector3 bodyDegrees;
    };
    const Step steps[] = {
        {"first follow", true, {10.0f, 35.0f, -5.0f}, false, {}},
        {"nothing changed", false, {}, false, {}},
        {"head turned", true, {10.0f, 80.0f, -5.0f}, false, {}},
        {"head pitched only", true, {-30.0f, 80.0f, -5.0f}, false, {}},
        {"body turned by other code", false, {}, true, {0.0f, 170.0f, 0.0f}},
        {"body tilted by other code", false, {}, true, {20.0f, 0.0f, 0.0f}},
        {"nothing changed again", false, {}, false, {}},
    };
    for (const Step& step : steps) {
        // The flag is needed because an unused {} would otherwise be applied as a zero rotation.
        if (step.turnHead) {
            head.SetLocalRotation(Euler(step.headDegrees));
        }
        if (step.turnBody) {
            body.SetLocalRotation(Euler(step.bodyDegrees));
        }
        follower.Follow(head, body);
        EXPECT_TRUE(SameBits(body.LocalRotation(), Expected(head, scratch))) << step.what;
    }
}

}  // namespace
