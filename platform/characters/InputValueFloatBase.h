#pragma once
// Base of every float input source (an axis, a trigger): read when its owner needs the value.
// Start-up (with the owner's context), per-frame, disable and dispose calls are forwarded by the
// owning property; most sources need only the context.

#include "tovra/platform/characters/InputSource.h"

namespace characters {

class InputValueFloatBase : public InputSource {
public:
    ~InputValueFloatBase() override = default;

    virtual float Read() = 0;
};

}  // namespace characters
