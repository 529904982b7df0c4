#pragma once
// Which hand controller a controller-input source, value or condition reads.

#include "tovra/platform/engine/EnumDescription.h"

namespace tovra {

enum class WhichController {
    Right = 0,
    Left = 1,
};

inline const engine::EnumDescription& DescribeEnum(WhichController) {
    static const engine::EnumDescription description("WhichController", {
                                                                            {"Right", 0},
                                                                            {"Left", 1},
                                                                        });
    return description;
}

}  // namespace tovra
