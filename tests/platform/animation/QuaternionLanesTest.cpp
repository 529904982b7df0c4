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
        if (std::isnan(a[i]) && std::isnan(b[i])) {
            continue;
        }
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) {
            return false;
        }
    }
    return true;
}

TEST(QuaternionLanes, ProductHasGlmsBitsForEveryKindOfPart) {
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
    std::uniform_int_distribution<int> pick(0, 3 * static_cast<int>(std::size(special)));
    auto part = [&] {
        // Mostly ordinary parts, with a special value now and then.
        int index = pick(random);
        return index < static_cast<int>(std::size(special)) ? special[index] : unit(random);
    };
    int differing = 0;
    for (int i = 0; i < 200000; ++i) {
        Quaternion q(part(), part(), part(), part());
        Quaternion p(part(), part(), part(), part());
        if (!SameBits(QuaternionLanes::Multiply(q, p), q * p)) {
            ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    // A turn and its inverse, unit but for rounding: the product's rounding is glm's too.
    Quaternion turn = glm::normalize(Quaternion(0.3f, -0.5f, 0.7f, 0.1f));
    EXPECT_TRUE(
        SameBits(QuaternionLanes::Multiply(glm::inverse(turn), turn), glm::inverse(turn) * turn));
}

}  // namespace
}  // namespace animation
