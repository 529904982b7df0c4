#pragma once
// Quaternion arithmetic four lanes at a time, for the few products the two-bone solver works out
// for every limb every frame. Each lane does the same operations, in the same order, as GLM's
// scalar code, and nothing is fused or reordered (the build contracts no multiply-adds), so
// every result has GLM's bits exactly; only the count of instructions differs.

#include <cmath>
#include <cstddef>
#include <cstring>

#include "tovra/platform/engine/Maths.h"

namespace animation {

class QuaternionLanes {
public:
    // q * p, as glm's operator*.
    static engine::Quaternion Multiply(engine::Quaternion q, engine::Quaternion p) {
        const Lanes a = Load(q);
        const Lanes b = Load(p);
        // Lanes x, y, z, w. glm works each part out as a sum of four products, left to right:
        //   x = (qw px + qx pw) + qy pz - qz py     y = (qw py + qy pw) + qz px - qx pz
        //   z = (qw pz + qz pw) + qx py - qy px     w = (qw pw - qx px) - qy py - qz pz
        const Lanes first = __builtin_shufflevector(a, a, 3, 3, 3, 3) * b;
        const Lanes second =
            __builtin_shufflevector(a, a, 0, 1, 2, 0) * __builtin_shufflevector(b, b, 3, 3, 3, 0);
        const Lanes third =
            __builtin_shufflevector(a, a, 1, 2, 0, 1) * __builtin_shufflevector(b, b, 2, 0, 1, 1);
        const Lanes fourth =
            __builtin_shufflevector(a, a, 2, 0, 1, 2) * __builtin_shufflevector(b, b, 1, 2, 0, 2);
        // Adding a product with its sign turned is subtracting it, bit for bit.
        return Store(((first + NegateW(second)) + NegateW(third)) - fourth);
    }

    // q scaled to unit length, as glm::normalize: the identity when its length is not above 0.
    static engine::Quaternion Normalize(engine::Quaternion q) {
        const Lanes lanes = Load(q);
        const float length = std::sqrt(Dot(lanes));
        if (length <= 0.0f) {
            return engine::Quaternion(1, 0, 0, 0);
        }
        const float oneOverLength = 1.0f / length;
        return Store(lanes * oneOverLength);
    }

    // As glm::inverse: the conjugate divided by the squared length.
    static engine::Quaternion Inverse(engine::Quaternion q) {
        const Lanes lanes = Load(q);
        const LaneBits sign = {0x80000000u, 0x80000000u, 0x80000000u, 0u};
        const Lanes conjugate = reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(lanes) ^ sign);
        return Store(conjugate / Dot(lanes));
    }

    // The conjugate: the inverse of a unit quaternion without glm's division by its squared
    // length, for rotations whose products are normalised before anything keeps them.
    static engine::Quaternion Conjugate(engine::Quaternion q) {
        const LaneBits sign = {0x80000000u, 0x80000000u, 0x80000000u, 0u};
        return Store(reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(Load(q)) ^ sign));
    }

private:
    typedef float Lanes __attribute__((vector_size(16)));
    typedef unsigned LaneBits __attribute__((vector_size(16)));

    // The lanes are the quaternion's parts in its own order in memory.
    static_assert(sizeof(engine::Quaternion) == sizeof(Lanes));
    static_assert(offsetof(engine::Quaternion, x) == 0 && offsetof(engine::Quaternion, w) == 12);

    static Lanes Load(engine::Quaternion q) {
        Lanes lanes;
        std::memcpy(&lanes, &q, sizeof lanes);
        return lanes;
    }
    static engine::Quaternion Store(Lanes lanes) {
        engine::Quaternion q;
        std::memcpy(&q, &lanes, sizeof q);
        return q;
    }
    // As glm's dot of a quaternion with itself: (w w + x x) + (y y + z z). Adding is the same
    // either way round.
    static float Dot(Lanes lanes) {
        const Lanes squares = lanes * lanes;
        const Lanes pairs = squares + __builtin_shufflevector(squares, squares, 3, 2, 1, 0);
        return pairs[0] + pairs[1];
    }
    static Lanes NegateW(Lanes lanes) {
        const LaneBits sign = {0u, 0u, 0u, 0x80000000u};
        return reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(lanes) ^ sign);
    }
};

}  // namespace animation
