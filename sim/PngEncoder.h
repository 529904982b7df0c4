#pragma once
// Writes a rendered picture as PNG bytes, for the PNG renderer. The picture is cairo's image
// format: 32-bit native-endian pixels of premultiplied alpha, red, green and blue. Pictures of
// a run are line art on a plain background, so rows are predicted from the row above and
// compressed at zlib's fastest level: a quarter of the time of cairo's own PNG writer for files
// about a third larger; an opaque picture is written without alpha, as cairo writes it.

#include <cstdint>
#include <string>

namespace sim {

class PngEncoder {
public:
    // False, with the reason in `error`, when libpng refuses the picture.
    static bool Encode(const unsigned char* pixels, int width, int height, int stride,
                       std::string& png, std::string& error);
};

}  // namespace sim
