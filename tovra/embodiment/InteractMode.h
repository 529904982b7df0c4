#pragma once
// How the player rig's hands interact: by pointing a ray or by touching directly. Stored on the
// rig for scenes and tools; the interaction itself is chosen per hand by its interactors.

#include "tovra/platform/engine/EnumDescription.h"

namespace tovra {

enum class InteractMode { Ray = 0, Direct = 1 };

inline const engine::EnumDescription& DescribeEnum(InteractMode) {
    static const engine::EnumDescription description("InteractMode", {{"Ray", 0}, {"Direct", 1}});
    return description;
}

}  // namespace tovra
