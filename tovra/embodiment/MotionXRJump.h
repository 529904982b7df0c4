#pragma once
// A component scenes may carry on the player; it has no settings and does nothing.

#include "tovra/platform/engine/Component.h"

namespace tovra {

class MotionXRJump : public engine::Component {
public:
    void Start() override {}
    void Update() override {}
};

}  // namespace tovra
