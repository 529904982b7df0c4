#pragma once
// Renders a Drawing to PNG bytes with cairo, at one pixel per drawing unit.

#include <string>

#include "sim/Drawing.h"

namespace sim {

class PngRenderer {
public:
    // False, with the reason in `error`, when cairo cannot make the picture.
    static bool Render(const Drawing& drawing, std::string& png, std::string& error);
};

}  // namespace sim
