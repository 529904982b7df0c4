#pragma once
// Base of every two-component input source (a stick, a direction pad): read when its owner
// needs the value. Start-up, per-frame and dispose calls are forwarded by the owning property;
// most sources leave them empty.

#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/engine/Reflectable.h"

namespace characters {

class InputValueVector2Base : public engine::Reflectable {
public:
    ~InputValueVector2Base() override = default;

    virtual void OnStartup() {}
    virtual void OnUpdate() {}
    virtual void OnDispose() {}

    virtual engine::Vector2 Read() = 0;
};

}  // namespace characters
