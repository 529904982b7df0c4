#pragma once
// Writes a Drawing as a standalone SVG document.

#include <string>

#include "sim/Drawing.h"

namespace sim {

class SvgRenderer {
public:
    static std::string Render(const Drawing& drawing);
};

}  // namespace sim
