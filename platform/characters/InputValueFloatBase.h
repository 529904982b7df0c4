#pragma once
// Base of every float input source (an axis, a trigger): read when its owner needs the value.
// Start-up, per-frame and dispose calls are forwarded by the owning property; most sources
// leave them empty.

#include "tovra/platform/engine/Reflectable.h"

namespace characters {

class InputValueFloatBase : public engine::Reflectable {
public:
    ~InputValueFloatBase() override = default;

    virtual void OnStartup() {}
    virtual void OnUpdate() {}
    virtual void OnDispose() {}

    virtual float Read() = 0;
};

}  // namespace characters
