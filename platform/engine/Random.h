#pragma once
// The process-wide, seedable random-number generator that scene behaviours draw from.
// The same seed gives the same sequence on every machine (xoshiro128**, no library mapping).

#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(std::uint32_t seed);

    // An integer from minInclusive up to but not including maxExclusive; minInclusive when the
    // range is empty.
    static int Range(int minInclusive, int maxExclusive);

    // A float in [0, 1).
    static float Value();

    static std::uint32_t NextBits();
};

}  // namespace engine
