#pragma once
// Reads a glTF accessor's elements out of its buffer for the avatar importer, checking
// everything a hostile file could get wrong: indices of accessors, buffer views and buffers,
// component types, element types, offsets, strides and counts against the bytes there are,
// sparse substitutions, and non-finite floats. Dense and sparse accessors read alike; an
// accessor without a buffer view reads as zeros (plus its sparse values).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tovra/platform/scenefile/LoadError.h"

namespace tinygltf {
class Model;
}

namespace animation {

class GltfAccessorReader {
public:
    // The largest element count read from one accessor.
    static constexpr std::size_t kMaxElements = 1u << 24;

    GltfAccessorReader(const tinygltf::Model& model, std::string file);

    // Float elements of `components` each (3 for VEC3, 16 for MAT4, ...), component after
    // component; normalised integer components become 0..1 or -1..1. `usage` names the value in
    // messages ("POSITION"); `pointer` is where the accessor index stands in the file.
    bool ReadFloats(int accessor, int components, std::string_view usage,
                    const std::string& pointer, std::vector<float>& out);
    // Unsigned integer elements (indices, joints).
    bool ReadIntegers(int accessor, int components, std::string_view usage,
                      const std::string& pointer, std::vector<std::uint32_t>& out);

    // The element count of a valid accessor index, else 0.
    std::size_t Count(int accessor) const;

    const scenefile::LoadError& Error() const { return error_; }

private:
    struct Layout;
    bool Describe(int accessor, int components, std::string_view usage, const std::string& pointer,
                  bool integers, Layout& layout);
    template <class T>
    bool Read(int accessor, int components, std::string_view usage, const std::string& pointer,
              bool integers, std::vector<T>& out);
    bool Fail(std::string pointer, std::string message);

    const tinygltf::Model& model_;
    std::string file_;
    scenefile::LoadError error_;
};

}  // namespace animation
