#pragma once
// Call arguments of a visual script: the object the script runs on (self) and the object that
// set it off (target, for instance the character that interacted). Getters and conditions read
// them; either may be none.

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Object.h"

namespace characters {

class Args {
public:
    Args() = default;
    explicit Args(engine::GameObject* self, engine::GameObject* target = nullptr)
        : self_(self), target_(target) {}

    engine::GameObject* Self() const { return self_.Get(); }
    void SetSelf(engine::GameObject* self) { self_.Reset(self); }
    engine::GameObject* Target() const { return target_.Get(); }
    void SetTarget(engine::GameObject* target) { target_.Reset(target); }

    bool IsEmpty() const { return self_.Token() == nullptr && target_.Token() == nullptr; }

private:
    engine::Ref<engine::GameObject> self_;
    engine::Ref<engine::GameObject> target_;
};

}  // namespace characters
