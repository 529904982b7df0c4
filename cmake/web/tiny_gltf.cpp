// tinygltf's implementation for the WebAssembly build, which cannot link Debian's native
// libtinygltf: the same header, compiled once here.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
