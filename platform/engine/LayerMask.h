#pragma once
// A set of the 32 engine layers, one bit a layer.

#include <cstdint>

namespace engine {

struct LayerMask {
    std::uint32_t value = 0;

    static constexpr LayerMask Everything() { return LayerMask{0xFFFFFFFFu}; }
    static constexpr LayerMask Nothing() { return LayerMask{0}; }
    static constexpr LayerMask Only(int layer) { return LayerMask{1u << (layer & 31)}; }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
    }
    bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
