#pragma once
// Base of every input source (button, float and two-component sources). Its owner starts it
// with the owner's context, polls it once per frame, tells it when the owner is disabled and
// disposes of it; between start-up and disposal the source reads through that context (its
// scene's devices and clock). A source that was never started, or was disposed, has no scene
// and reads nothing. Sources that override a step begin with the base's handling of it.

#include "tovra/platform/characters/InputContext.h"
#include "tovra/platform/engine/Reflectable.h"

namespace characters {

class InputSource : public engine::Reflectable {
public:
    ~InputSource() override = default;

    virtual void OnStartup(const InputContext& context) { context_ = context; }
    virtual void OnUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDispose() { context_ = {}; }

    const InputContext& Context() const { return context_; }
    // The owner's scene while started; nullptr before start-up and after disposal.
    engine::Scene* Scene() const { return context_.scene; }
    bool IsStarted() const { return context_.scene != nullptr; }

private:
    InputContext context_;
};

}  // namespace characters
