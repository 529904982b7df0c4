#pragma once
// Reads a .glb, .gltf or .vrm file into tinygltf's model, safely: the file must be a regular
// file of bounded size; a binary container's chunks and the JSON's nesting depth are checked
// before tinygltf sees them; a .gltf may read buffers only from files beside it (no absolute
// paths, nothing outside its folder); images are not decoded; an extension that changes how
// geometry is stored, which this reader cannot decode, refuses the file. The avatar importer
// calls it first.

#include <cstdint>
#include <span>
#include <string>

#include "tovra/platform/scenefile/LoadError.h"

namespace tinygltf {
class Model;
}

namespace animation {

class GltfFileReader {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;
    static constexpr int kMaxJsonDepth = 64;

    // False with the reason in `error` (the file's path as its file).
    static bool ReadFile(const std::string& path, tinygltf::Model& model,
                         scenefile::LoadError& error);
    // The bytes of a .glb or a .gltf, named `name` in messages; refers to no other file.
    static bool ReadBytes(std::span<const unsigned char> bytes, const std::string& name,
                          tinygltf::Model& model, scenefile::LoadError& error);
};

}  // namespace animation
