/*
 * Turns glTF accessors into flat vectors of floats or unsigned integers, tightly packed whatever
 * stride the file uses. ReadFloats and ReadIntegers both go through Read, which first has Describe
 * check the accessor, its buffer views and its sparse part, and fill a Layout with pointers
 * straight into the model's buffers. Read then decodes the base elements, overlays the sparse ones
 * and, for floats, rejects numbers that are not finite. A failing step records its reason with
 * Fail and returns false. A Layout holds good only while the model's buffers stay unchanged.
 */
#include "tovra/platform/animation/GltfAccessorReader.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <fmt/format.h>
#include <tiny_gltf.h>

namespace animation {

namespace {

// An unknown type gives 0, which matches no positive component count a caller asks for, so
// Describe rejects it with the ordinary type mismatch message.
int ComponentsOf(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        case TINYGLTF_TYPE_MAT2:
            return 4;
        case TINYGLTF_TYPE_MAT3:
            return 9;
        case TINYGLTF_TYPE_MAT4:
            return 16;
        default:
            return 0;
    }
}

const char* TypeName(int components) {
    switch (components) {
        case 1:
            return "SCALAR";
        case 2:
            return "VEC2";
        case 3:
            return "VEC3";
        case 4:
            return "VEC4";
        case 16:
            return "MAT4";
        default:
            return "?";
    }
}

// Zero marks a component type that cannot be read. Describe refuses it before the size is used as
// a divisor in the stride and offset checks.
int SizeOf(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

// A component as a float: normalised integers to 0..1 (or -1..1), others as their value.
float FloatAt(const unsigned char* at, int componentType, bool normalized) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float value;
            // The bytes are copied because a buffer view may start at any offset, and reading a
            // float through a misaligned pointer is undefined.
            std::memcpy(&value, at, 4);
            return value;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            // When normalised, 255 gives exactly 1 and 51 gives 0.2.
            return normalized ? static_cast<float>(*at) / 255.0f : static_cast<float>(*at);
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const auto value = static_cast<float>(static_cast<std::int8_t>(*at));
            // A signed byte reaches -128, and -128 / 127 is about -1.008, so the result is held at
            // -1. Shorts below need the same for -32768.
            return normalized ? std::max(value / 127.0f, -1.0f) : value;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t value;
            std::memcpy(&value, at, 2);
            return normalized ? static_cast<float>(value) / 65535.0f : static_cast<float>(value);
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t value;
            std::memcpy(&value, at, 2);
            const auto number = static_cast<float>(value);
            return normalized ? std::max(number / 32767.0f, -1.0f) : number;
        }
        default:
            return 0.0f;
    }
}

std::uint32_t IntegerAt(const unsigned char* at, int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return *at;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t value;
            std::memcpy(&value, at, 2);
            return value;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t value;
            std::memcpy(&value, at, 4);
            return value;
        }
        default:
            return 0;
    }
}

// Lets Read share one body for both output types: the element type picks the decoder at compile
// time. The integer version ignores the normalised flag, so a flagged byte of 200 stays 200.
template <class T>
T ValueAt(const unsigned char* at, int componentType, bool normalized);
template <>
float ValueAt<float>(const unsigned char* at, int componentType, bool normalized) {
    return FloatAt(at, componentType, normalized);
}
template <>
std::uint32_t ValueAt<std::uint32_t>(const unsigned char* at, int componentType, bool) {
    return IntegerAt(at, componentType);
}

}  // namespace

// Where an accessor's elements lie: checked against the buffers, so reading never leaves them.
struct GltfAccessorReader::Layout {
    std::size_t count = 0;
    int components = 0;
    int componentType = 0;
    bool normalized = false;
    const unsigned char* base = nullptr;  // nullptr: zeros
    std::size_t stride = 0;
    // Sparse substitutions: which elements, and their values, tightly packed.
    std::size_t sparseCount = 0;
    const unsigned char* sparseIndices = nullptr;
    int sparseIndexType = 0;
    const unsigned char* sparseValues = nullptr;
};

GltfAccessorReader::GltfAccessorReader(const tinygltf::Model& model, std::string file)
    : model_(model), file_(std::move(file)) {}

// Always returns false, so that a caller can record the error and leave in one statement. A later
// failure replaces the earlier one.
bool GltfAccessorReader::Fail(std::string pointer, std::string message) {
    error_ = scenefile::LoadError{file_, std::move(pointer), std::move(message)};
    return false;
}

// Gives the count as the file declares it, and 0 for an index outside the model. The limits on it
// are tested only when the accessor is read.
std::size_t GltfAccessorReader::Count(int accessor) const {
    if (accessor < 0 || static_cast<std::size_t>(accessor) >= model_.accessors.size()) {
        return 0;
    }
    return model_.accessors[static_cast<std::size_t>(accessor)].count;
}

// Checks run from the index inwards, so each can rely on those before it: the type, the component
// type, the count, then the byte ranges. usage names the purpose in messages, and pointer is used
// only when the index itself is bad; later errors point at the accessor or view concerned. layout
// may be partly filled when this returns false.
bool GltfAccessorReader::Describe(int accessorIndex, int components, std::string_view usage,
                                  const std::string& pointer, bool integers, Layout& layout) {
    if (accessorIndex < 0 || static_cast<std::size_t>(accessorIndex) >= model_.accessors.size()) {
        return Fail(pointer, fmt::format("{} names accessor {}, but the file has {} accessors",
                                         usage, accessorIndex, model_.accessors.size()));
    }
    const tinygltf::Accessor& accessor = model_.accessors[static_cast<std::size_t>(accessorIndex)];
    const std::string at = fmt::format("/accessors/{}", accessorIndex);
    if (ComponentsOf(accessor.type) != components) {
        return Fail(at, fmt::format("{} needs {} elements, but the accessor's type is not {}",
                                    usage, TypeName(components), TypeName(components)));
    }
    const int size = SizeOf(accessor.componentType);
    const bool integral = accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                          accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                          accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    // Integers must be unsigned bytes, shorts or ints. Floats may come from real floats or from
    // normalised 8 and 16 bit integers; an integer accessor without the flag is refused.
    const bool usable =
        size > 0 &&
        (integers ? integral
                  : accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
                        (accessor.normalized &&
                         accessor.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT));
    if (!usable) {
        return Fail(at + "/componentType",
                    fmt::format("{} cannot be read from components of type {}", usage,
                                accessor.componentType));
    }
    // At least one element keeps count - 1 in the span below from wrapping, and the upper limit
    // bounds the memory Read allocates.
    if (accessor.count < 1 || accessor.count > kMaxElements) {
        return Fail(at + "/count", fmt::format("expected a count from 1 to {}, got {}",
                                               kMaxElements, accessor.count));
    }
    layout.count = accessor.count;
    layout.components = components;
    layout.componentType = accessor.componentType;
    layout.normalized = accessor.normalized;
    const std::size_t elementSize = static_cast<std::size_t>(size) * components;

    // The bytes of a buffer view, checked against its buffer.
    auto viewBytes = [this](int viewIndex, const std::string& where, const unsigned char*& data,
                            std::size_t& length, std::size_t& stride) {
        if (viewIndex < 0 || static_cast<std::size_t>(viewIndex) >= model_.bufferViews.size()) {
            return Fail(where, fmt::format("names buffer view {}, but the file has {}", viewIndex,
                                           model_.bufferViews.size()));
        }
        const tinygltf::BufferView& view = model_.bufferViews[static_cast<std::size_t>(viewIndex)];
        const std::string viewAt = fmt::format("/bufferViews/{}", viewIndex);
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model_.buffers.size()) {
            return Fail(viewAt + "/buffer", fmt::format("names buffer {}, but the file has {}",
                                                        view.buffer, model_.buffers.size()));
        }
        const std::vector<unsigned char>& buffer =
            model_.buffers[static_cast<std::size_t>(view.buffer)].data;
        // Written as a subtraction so that a huge offset plus length cannot wrap around and pass.
        // With a buffer of 100 bytes and an offset of 40, a length of 60 fits and 61 fails.
        if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset) {
            return Fail(viewAt, fmt::format("bytes {} to {} lie outside its buffer of {} bytes",
                                            view.byteOffset, view.byteOffset + view.byteLength,
                                            buffer.size()));
        }
        data = buffer.data() + view.byteOffset;
        length = view.byteLength;
        stride = view.byteStride;
        return true;
    };

    // Without a buffer view base stays null and Read leaves zeros, which glTF allows; the sparse
    // part may then fill in some elements.
    if (accessor.bufferView >= 0) {
        const unsigned char* data = nullptr;
        std::size_t length = 0;
        std::size_t stride = 0;
        if (!viewBytes(accessor.bufferView, at + "/bufferView", data, length, stride)) {
            return false;
        }
        // glTF leaves the stride out when elements are tightly packed, and it arrives here as 0.
        if (stride == 0) {
            stride = elementSize;
        }
        // 252 is the largest stride glTF permits. A stride below the element size would make
        // elements overlap, and one that is no multiple of the component size would misalign them.
        if (stride < elementSize || stride > 252 || stride % static_cast<std::size_t>(size) != 0) {
            return Fail(fmt::format("/bufferViews/{}/byteStride", accessor.bufferView),
                        fmt::format("a stride of {} bytes does not fit elements of {} bytes",
                                    stride, elementSize));
        }
        // The last element needs its own bytes but no padding after it: three float VEC3s at
        // stride 16 span 16 * 2 + 12 = 44 bytes, not 48.
        const std::size_t span = stride * (layout.count - 1) + elementSize;
        if (accessor.byteOffset > length || span > length - accessor.byteOffset) {
            return Fail(at, fmt::format("{} elements from byte {} need {} bytes, but the buffer "
                                        "view has {}",
                                        layout.count, accessor.byteOffset,
                                        accessor.byteOffset + span, length));
        }
        if (accessor.byteOffset % static_cast<std::size_t>(size) != 0) {
            return Fail(at + "/byteOffset", "is not a multiple of the component size");
        }
        layout.base = data + accessor.byteOffset;
        layout.stride = stride;
    }

    if (accessor.sparse.isSparse) {
        const std::string sparseAt = at + "/sparse";
        if (accessor.sparse.count < 1 ||
            static_cast<std::size_t>(accessor.sparse.count) > layout.count) {
            return Fail(sparseAt + "/count", fmt::format("expected a count from 1 to {}, got {}",
                                                         layout.count, accessor.sparse.count));
        }
        const auto count = static_cast<std::size_t>(accessor.sparse.count);
        const int indexSize = SizeOf(accessor.sparse.indices.componentType);
        if (indexSize == 0 ||
            accessor.sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
            return Fail(sparseAt + "/indices/componentType", "expected an unsigned integer type");
        }
        const unsigned char* data = nullptr;
        std::size_t length = 0;
        // Sparse indices and values are read tightly packed, so the stride of their views is not
        // used.
        std::size_t ignored = 0;
        if (!viewBytes(accessor.sparse.indices.bufferView, sparseAt + "/indices/bufferView", data,
                       length, ignored)) {
            return false;
        }
        // The offset is signed in tinygltf. Clamping it keeps the cast from turning a negative one
        // into a huge number; the condition below then rejects the negative original.
        const auto indexOffset =
            static_cast<std::size_t>(std::max(0, accessor.sparse.indices.byteOffset));
        if (accessor.sparse.indices.byteOffset < 0 || indexOffset > length ||
            count * static_cast<std::size_t>(indexSize) > length - indexOffset) {
            return Fail(sparseAt + "/indices", "its indices run past their buffer view");
        }
        layout.sparseIndices = data + indexOffset;
        layout.sparseIndexType = accessor.sparse.indices.componentType;
        // data and length are reused for the values, so the index pointer must be stored before
        // this call.
        if (!viewBytes(accessor.sparse.values.bufferView, sparseAt + "/values/bufferView", data,
                       length, ignored)) {
            return false;
        }
        const auto valueOffset =
            static_cast<std::size_t>(std::max(0, accessor.sparse.values.byteOffset));
        if (accessor.sparse.values.byteOffset < 0 || valueOffset > length ||
            count * elementSize > length - valueOffset) {
            return Fail(sparseAt + "/values", "its values run past their buffer view");
        }
        layout.sparseValues = data + valueOffset;
        layout.sparseCount = count;
    }
    return true;
}

// out is left alone if Describe fails, but a bad sparse index or a non-finite number is found only
// after out was filled, so its contents count only when this returns true. T must agree with
// integers: float with false, std::uint32_t with true.
template <class T>
bool GltfAccessorReader::Read(int accessor, int components, std::string_view usage,
                              const std::string& pointer, bool integers, std::vector<T>& out) {
    Layout layout;
    if (!Describe(accessor, components, usage, pointer, integers, layout)) {
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(SizeOf(layout.componentType));
    out.assign(layout.count * static_cast<std::size_t>(components), T{});
    if (layout.base != nullptr) {
        for (std::size_t element = 0; element < layout.count; ++element) {
            const unsigned char* at = layout.base + element * layout.stride;
            for (int c = 0; c < components; ++c) {
                out[element * components + c] =
                    ValueAt<T>(at + c * size, layout.componentType, layout.normalized);
            }
        }
    }
    // Runs after the base pass so that substitutions win. Of two entries for the same element, the
    // later one stays.
    for (std::size_t i = 0; i < layout.sparseCount; ++i) {
        const std::size_t element = IntegerAt(
            layout.sparseIndices + i * static_cast<std::size_t>(SizeOf(layout.sparseIndexType)),
            layout.sparseIndexType);
        // Describe has checked where the index list lies but not what it holds, so each index is
        // tested here before it is used to write into out.
        if (element >= layout.count) {
            return Fail(fmt::format("/accessors/{}/sparse/indices", accessor),
                        fmt::format("sparse index {} is past the accessor's {} elements", element,
                                    layout.count));
        }
        const unsigned char* at = layout.sparseValues + i * size * components;
        for (int c = 0; c < components; ++c) {
            out[element * components + c] =
                ValueAt<T>(at + c * size, layout.componentType, layout.normalized);
        }
    }
    // Checked once both passes are done, so base values that were replaced do not count. Dividing
    // turns the flat position into an element number: position 7 of a VEC3 accessor is in element
    // 2.
    if constexpr (std::is_same_v<T, float>) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (!std::isfinite(out[i])) {
                return Fail(fmt::format("/accessors/{}", accessor),
                            fmt::format("{} holds a non-finite number (element {})", usage,
                                        i / static_cast<std::size_t>(components)));
            }
        }
    }
    return true;
}

bool GltfAccessorReader::ReadFloats(int accessor, int components, std::string_view usage,
                                    const std::string& pointer, std::vector<float>& out) {
    return Read(accessor, components, usage, pointer, false, out);
}

bool GltfAccessorReader::ReadIntegers(int accessor, int components, std::string_view usage,
                                      const std::string& pointer, std::vector<std::uint32_t>& out) {
    return Read(accessor, components, usage, pointer, true, out);
}

}  // namespace animation
