#pragma once
// Base of every two-component input source (a stick, a direction pad): read when its owner
// needs the value. Start-up (with the owner's context), per-frame, disable and dispose calls are
// forwarded by the owning property; most sources need only the context.

#include "tovra/platform/characters/InputSource.h"
#include "tovra/platform/engine/Maths.h"

namespace characters {

class InputValueVector2Base : public InputSource {
public:
    ~InputValueVector2Base() override = default;

    virtual engine::Vector2 Read() = 0;
};

}  // namespace characters
