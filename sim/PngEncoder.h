#pragma once
// Writes a rendered picture as PNG bytes, for the PNG renderer. The picture is cairo's image
// format: 32-bit native-endian pixels of premultiplied alpha, red, green and blue. Pictures of
// a run are line art on a plain background, long runs of one colour that zlib's fastest level
// finds without predicting rows from the row above: a fifth less work than with the
// prediction, for a default run's map of 52 KB instead of 43 KB. An opaque picture is written
// without alpha, as cairo writes it.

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
