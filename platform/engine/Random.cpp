/*
 * Fills a four-word state from one 32-bit seed and steps it once for each number drawn. Integers
 * and floats are cut from that one stream, so drawing either kind shifts what comes after.
 */
#include "tovra/platform/engine/Random.h"

namespace engine {

namespace {

std::uint32_t RotateLeft(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint32_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}

}  // namespace

void Random::Seed(std::uint32_t seed) {
    std::uint64_t x = seed;
    for (std::uint32_t& word : state_) {
        word = SplitMix(x);
    }
    // An all-zero state would stay zero through the shifts and xors of NextBits.
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) {
        state_[0] = 1;
    }
}

std::uint32_t Random::NextBits() {
    std::uint32_t* s = state_;
    std::uint32_t result = RotateLeft(s[1] * 5, 7) * 9;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Widened first: the difference can overflow an int.
    std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // A span of 10 with bits 0x80000000 gives 5.
    std::uint64_t scaled = (static_cast<std::uint64_t>(NextBits()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(scaled));
}

float Random::Value() {
    // 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(NextBits() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace engine
