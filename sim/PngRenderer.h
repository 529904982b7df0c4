#pragma once
// Renders a Drawing to PNG bytes with cairo, at one pixel per drawing unit. A build without
// cairo (TOVRA_PNG_PICTURES off, as the WebAssembly one) draws none: the runner then skips the
// PNG files and writes the SVG ones, which show the same.

#include <string>

#include "sim/Drawing.h"

namespace sim {

class PngRenderer {
public:
    // Whether this build draws PNG pictures at all.
    static bool Available();

    // False, with the reason in `error`, when cairo cannot make the picture.
    static bool Render(const Drawing& drawing, std::string& png, std::string& error);
};

}  // namespace sim
