#pragma once
// Writes a rendered picture as PNG bytes, for the PNG renderer. The picture is cairo's image
// format: 32-bit native-endian pixels of premultiplied alpha, red, green and blue. Pictures of
// a run are line art on a plain background, so rows are predicted from the row above, which
// leaves long runs of zeros, and compressed by this file's own deflate writer: runs as matches
// one byte back, the rest as literals, all in deflate's fixed codes. That costs a small part of
// zlib's fastest level, for files two to three times the size. An opaque picture is written
// without alpha, as cairo writes it.

#include <cstdint>
#include <string>

namespace sim {

class PngEncoder {
public:
    // False, with the reason in `error`, for a picture without pixels.
    static bool Encode(const unsigned char* pixels, int width, int height, int stride,
                       std::string& png, std::string& error);
};

}  // namespace sim
