#pragma once
// A seedable random-number generator. Every scene has its own (Scene::GetRandom), which its
// behaviours draw from, so two scenes in one process never take numbers from each other. The
// same seed gives the same sequence on every machine (xoshiro128**, no library mapping).

#include <cstdint>

namespace engine {

class Random {
public:
    // The sequence of a generator that was never seeded: the same in every scene and process.
    Random() = default;
    explicit Random(std::uint32_t seed) { Seed(seed); }

    void Seed(std::uint32_t seed);

    // An integer from minInclusive up to but not including maxExclusive; minInclusive when the
    // range is empty.
    int Range(int minInclusive, int maxExclusive);

    // A float in [0, 1).
    float Value();

    std::uint32_t NextBits();

private:
    std::uint32_t state_[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x6A09E667u};
};

}  // namespace engine
