/*
 * Checks the engine's rotation and transform arithmetic at two levels of strictness. The first
 * tests compare within a tolerance and fix the conventions: direction and order of turns, the
 * range of angles read back, and the handling of quaternions of opposite sign. The later ones
 * demand the same bits as plain glm products, so that a faster way of building a matrix or
 * rotation cannot change any result. They share the reference product and the bitwise comparison
 * in the bits namespace.
 */
#include "tovra/platform/engine/Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::Quaternion;
using engine::Vector3;
namespace maths = engine::maths;

// The default tolerance suits vectors of about unit length; angles in degrees are larger numbers
// and pass a wider one.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct TurnCase {
    const char* what;
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

// The last case tells the order apart: pitch takes (0, 0, 1) to (0, -0.707, 0.707) and yaw takes
// that to (0.707, -0.707, 0). Yaw first would give (1, 0, 0), which the pitch about x leaves
// alone.
TEST(Maths, EulerTurnsFollowTheEngineConventions) {
    const TurnCase cases[] = {
        {"+90 about up turns forward to the right", {0, 90, 0}, maths::kForward, {1, 0, 0}},
        {"+90 about right turns forward down", {90, 0, 0}, maths::kForward, {0, -1, 0}},
        {"+90 about forward turns up to the left", {0, 0, 90}, maths::kUp, {-1, 0, 0}},
        {"-90 about up turns forward to the left", {0, -90, 0}, maths::kForward, {-1, 0, 0}},
        // z first, then x, then y: up -> left (z), stays left (x), left -> forward (y +90).
        {"mixed z, x, y applies z first", {90, 90, 90}, maths::kUp, {0, 0, 1}},
        // Forward pitched down by x, then yawed right by y.
        {"pitch then yaw", {45, 90, 0}, maths::kForward, {0.70710678f, -0.70710678f, 0}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(maths::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(Maths, EulerAnglesReadBackInZeroTo360) {
    const Vector3 cases[] = {
        {10, 20, 30}, {-10, -20, -30}, {0, 270, 0}, {30, 200, 350}, {80, 45, 10}, {0, 0, 0},
    };
    for (Vector3 euler : cases) {
        SCOPED_TRACE(testing::Message() << euler.x << " " << euler.y << " " << euler.z);
        Vector3 read = maths::EulerAngles(maths::Euler(euler));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(read[axis], 0.0f);
            // The upper end is excluded, so a full turn has to read as 0, not 360.
            EXPECT_LT(read[axis], 360.0f);
        }
        // Same rotation, whatever representation it reads back as.
        Quaternion a = maths::Euler(euler);
        Quaternion b = maths::Euler(read);
        // q and -q are the same rotation and their dot product is -1, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
    }
    // Away from gimbal lock the angles themselves can be compared: each negative one comes back
    // with 360 added, -10 as 350.
    ExpectNear(maths::EulerAngles(maths::Euler(-10, -20, -30)), {350, 340, 330}, 1e-3f);
}

TEST(Maths, GimbalLockReadsBackAsTheSameRotation) {
    // At a pitch of 90 or -90 degrees, yaw and roll turn about the same line, so a yaw of 30 may
    // read back as some other mix of the two. The rotations are compared, not the angles.
    for (float pitch : {90.0f, -90.0f}) {
        Quaternion q = maths::Euler(pitch, 30, 0);
        Vector3 read = maths::EulerAngles(q);
        EXPECT_NEAR(std::abs(glm::dot(q, maths::Euler(read))), 1.0f, 1e-4f);
    }
}

TEST(Maths, YawIsTheHeadingOfAnUprightRotation) {
    // Yaw is applied last, so a pitch of 20 and a roll of 5 must leave the heading at 135.
    EXPECT_NEAR(maths::Yaw(maths::Euler(20, 135, 5)), 135.0f, 1e-3f);
    EXPECT_NEAR(maths::Yaw(maths::AngleAxis(-30, maths::kUp)), 330.0f, 1e-3f);
}

TEST(Maths, NlerpTakesTheShorterArcAndClamps) {
    Quaternion from = maths::Euler(0, 0, 0);
    Quaternion to = -maths::Euler(0, 90, 0);  // same rotation, opposite sign
    ExpectNear(maths::Nlerp(from, to, 1.0f) * maths::kForward, {1, 0, 0});
    // Blending the raw components without flipping the sign would go the long way round and end at
    // -135 degrees instead of 45.
    ExpectNear(maths::Nlerp(from, to, 0.5f) * maths::kForward, {0.70710678f, 0, 0.70710678f});
    // A factor above 1 is held at 1, so 7 ends at the target rather than beyond it.
    ExpectNear(maths::Nlerp(from, to, 7.0f) * maths::kForward, {1, 0, 0});
}

TEST(Maths, AngleAxisWithZeroAxisIsIdentity) {
    // A zero axis has no direction to normalise; the result must be no turn at all rather than
    // NaN.
    ExpectNear(maths::AngleAxis(45, Vector3(0)) * maths::kForward, maths::kForward);
}

}  // namespace

namespace bits {

// The reference: the two full products the engine used to form.
engine::Matrix4 ByProducts(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Read from the right: scale first, then rotation, then translation.
    return glm::translate(engine::Matrix4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(engine::Matrix4(1.0f), scale);
}

bool SameBits(float a, float b) {
    // Comparing with == would accept 0 for -0 and reject a NaN against itself; comparing bytes
    // does neither.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A failing ASSERT returns from this helper alone, so the test has to ask HasFatalFailure to stop
// its own loops.
void ExpectSameMatrix(const engine::Matrix4& built, const engine::Vector4& origin,
                      const engine::Matrix4& expected) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            ASSERT_TRUE(SameBits(built[column][row], expected[column][row]))
                << "entry " << column << "," << row;
        }
    }
    // glm indexes by column first, so column 3 is the translation, and the origin must match it
    // down to its w.
    for (int row = 0; row < 4; ++row) {
        ASSERT_TRUE(SameBits(origin[row], expected[3][row])) << "origin row " << row;
    }
}

// On its own and under a parent with zeros of both signs and non-unit scale.
void ExpectSameBits(Vector3 position, Quaternion rotation, Vector3 scale) {
    ExpectSameMatrix(maths::TranslationRotationScale(position, rotation, scale),
                     maths::TranslationRotationScaleOrigin(position, rotation, scale),
                     ByProducts(position, rotation, scale));
    const auto finite = [](auto... values) { return (std::isfinite(values) && ...); };
    // TranslationOrigin sees just the position. In the full product a NaN or infinity in rotation
    // or scale reaches the last column too, since infinity times 0 is NaN, so the two can agree
    // only for finite input.
    if (finite(position.x, position.y, position.z, rotation.w, rotation.x, rotation.y, rotation.z,
               scale.x, scale.y, scale.z)) {
        // The same product is passed as built and expected, which leaves the origin as the one
        // thing that can fail.
        ExpectSameMatrix(ByProducts(position, rotation, scale), maths::TranslationOrigin(position),
                         ByProducts(position, rotation, scale));
    }
    // The parent turns a quarter about y and mirrors x, so its rotation and scale both affect the
    // child's entries.
    const engine::Matrix4 parent =
        ByProducts({-0.0f, 2, 0}, glm::normalize(Quaternion(0.5f, -0.0f, 0.5f, 0)), {-1, 2, 0.5f});
    ExpectSameMatrix(maths::TranslationRotationScale(parent, position, rotation, scale),
                     maths::TranslationRotationScaleOrigin(parent, position, rotation, scale),
                     parent * ByProducts(position, rotation, scale));
}

}  // namespace bits

// Entries that come out as zeros take their sign from every term of the products; every sign
// pattern of such zeros is met here, with ordinary, tiny and non-finite values beside them.
TEST(Maths, TranslationRotationScaleHasTheBitsOfTheFullProducts) {
    const float parts[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f};
    const float coordinates[] = {0.0f, -0.0f, 1.0f, -1.0f};
    const Vector3 scales[] = {{1, 1, 1}, {-1, 2, -0.0f}, {0, -0.0f, -1}, {-2, -0.5f, 0}};
    for (float w : parts) {
        for (float x : parts) {
            for (float y : parts) {
                for (float z : parts) {
                    // Quaternions that are not of unit length are tested as they stand too, so the
                    // builders cannot rely on normalised input.
                    for (bool normalised : {false, true}) {
                        Quaternion rotation(w, x, y, z);
                        if (normalised) {
                            rotation = glm::normalize(rotation);
                        }
                        for (int p = 0; p < 64; ++p) {
                            // The three base-4 digits of p pick the coordinates: p = 27 is 3 + 2 *
                            // 4 + 1 * 16, giving (-1, 1, -0).
                            Vector3 position(coordinates[p % 4], coordinates[p / 4 % 4],
                                             coordinates[p / 16]);
                            for (Vector3 scale : scales) {
                                bits::ExpectSameBits(position, rotation, scale);
                                // Stops at the first mismatch; the loops cover 625 quaternions,
                                // raw and normalised, with 64 positions and 4 scales, 320000 cases
                                // in all.
                                if (HasFatalFailure()) {
                                    return;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    // A fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> any(-3.0f, 3.0f);
    for (int i = 0; i < 20000; ++i) {
        // The y scale is at most about 3e-30 in size, which puts tiny products beside ordinary
        // ones in the same sums.
        bits::ExpectSameBits(
            {any(random), any(random), any(random)},
            glm::normalize(Quaternion(any(random), any(random), any(random), any(random))),
            {any(random), 1e-30f * any(random), any(random)});
        ASSERT_FALSE(HasFatalFailure());
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Non-finite values are placed in position, rotation and scale in turn; these cases skip the
    // TranslationOrigin check above.
    bits::ExpectSameBits({1, nan, 2}, Quaternion(1, 0, 0, 0), {1, 1, 1});
    bits::ExpectSameBits({1, 2, 3}, Quaternion(nan, 0, 0, 0), {1, 1, 1});
    bits::ExpectSameBits({infinity, 0, 0}, Quaternion(1, 0, 0, 0), {1, -infinity, 1});
}

// Turns of exactly +0 degrees skip their sine and cosine; with every component zero or not, of
// either sign, or not finite, the rotation keeps the bits of the three full turns.
TEST(Maths, EulerHasTheBitsOfItsThreeTurns) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Both zeros are listed because +0 takes the shortcut and -0 must not change the result; 1e-30
    // is close to zero but still a real turn.
    const float angles[] = {0.0f, -0.0f, 45.0f, -90.0f, 1e-30f, 359.5f, nan, infinity};
    for (float x : angles) {
        for (float y : angles) {
            for (float z : angles) {
                // The rightmost turn acts first, so this is z, then x, then y, each formed in full
                // even at zero degrees.
                const Quaternion expected =
                    glm::angleAxis(y * maths::kDegreesToRadians, maths::kUp) *
                    glm::angleAxis(x * maths::kDegreesToRadians, maths::kRight) *
                    glm::angleAxis(z * maths::kDegreesToRadians, maths::kForward);
                const Quaternion built = maths::Euler(x, y, z);
                // Which NaN an operation passes on depends on the order the compiler gave
                // its operands: any NaN stands for any other.
                for (int i = 0; i < 4; ++i) {
                    ASSERT_TRUE(bits::SameBits(built[i], expected[i]) ||
                                (std::isnan(built[i]) && std::isnan(expected[i])))
                        << "Euler(" << x << ", " << y << ", " << z << ") component " << i;
                }
            }
        }
    }
}
