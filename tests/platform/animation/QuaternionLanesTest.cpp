/*
 * Checks that the lane versions of quaternion product, normalize and inverse give the same bits as
 * glm's. Random quaternions mixing ordinary and special parts go through both, and mismatches are
 * counted per operation. A few zero and tiny quaternions follow, where the squared length
 * underflows or nearly does.
 */
#include "tovra/platform/animation/QuaternionLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace animation {
namespace {

using engine::Quaternion;

// Bit for bit, with any NaN the same as any other.
bool SameBits(Quaternion a, Quaternion b) {
    for (int i = 0; i < 4; ++i) {
        // A NaN's sign and payload may depend on the order of operations, so only its presence is
        // compared. A NaN on one side alone fails the memcmp below, which also tells -0 from 0, as
        // == would not.
        if (std::isnan(a[i]) && std::isnan(b[i])) {
            continue;
        }
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) {
            return false;
        }
    }
    return true;
}

TEST(QuaternionLanes, ProductNormalAndInverseHaveGlmsBitsForEveryKindOfPart) {
    const float infinity = std::numeric_limits<float>::infinity();
    const float special[] = {0.0f,
                             -0.0f,
                             1.0f,
                             -1.0f,
                             1e-40f /* subnormal */,
                             3e38f,
                             -infinity,
                             infinity,
                             std::numeric_limits<float>::quiet_NaN()};
    std::mt19937 random(18);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // The upper end is inclusive, so with nine special values the index runs from 0 to 27 and
    // about a third of the parts are special. Index 2 picks 1.0f, while 9 and above draw from the
    // unit range. About one quaternion in five has no special part.
    std::uniform_int_distribution<int> pick(0, 3 * static_cast<int>(std::size(special)));
    auto part = [&] {
        // Mostly ordinary parts, with a special value now and then.
        int index = pick(random);
        return index < static_cast<int>(std::size(special)) ? special[index] : unit(random);
    };
    int products = 0;
    int normals = 0;
    int inverses = 0;
    for (int i = 0; i < 200000; ++i) {
        Quaternion q(part(), part(), part(), part());
        Quaternion p(part(), part(), part(), part());
        // Counting mismatches gives one number per operation instead of a failure message for each
        // of the 200000 rounds.
        products += SameBits(QuaternionLanes::Multiply(q, p), q * p) ? 0 : 1;
        normals += SameBits(QuaternionLanes::Normalize(q), glm::normalize(q)) ? 0 : 1;
        inverses += SameBits(QuaternionLanes::Inverse(q), glm::inverse(q)) ? 0 : 1;
    }
    EXPECT_EQ(products, 0);
    EXPECT_EQ(normals, 0);
    EXPECT_EQ(inverses, 0);
    // Tiny and zero quaternions: the normal of a zero one is the identity, as glm's.
    for (Quaternion q : {Quaternion(0, 0, 0, 0), Quaternion(-0.0f, 0, -0.0f, 0),
                         Quaternion(1e-30f, 0, 0, 0), Quaternion(0, 2e-20f, 0, -1e-20f)}) {
        // The square of 1e-30 underflows to zero in float, so that quaternion has length zero
        // though it is not zero. The squares of 2e-20 and 1e-20 survive as subnormals.
        EXPECT_TRUE(SameBits(QuaternionLanes::Normalize(q), glm::normalize(q)));
        // The inverse divides by the squared length, so the zero cases yield NaN parts, which
        // SameBits accepts on both sides.
        EXPECT_TRUE(SameBits(QuaternionLanes::Inverse(q), glm::inverse(q)));
    }
}

}  // namespace
}  // namespace animation
