#pragma once
// The interactives of one scene that the framework's interaction unit considers, in the order
// they were added (the order in which ties are decided). Interactive components add themselves
// when enabled and leave when disabled.

#include <vector>

#include "tovra/platform/engine/SceneSystem.h"

namespace characters {

class IInteractive;

class InteractiveRegistry : public engine::SceneSystem {
public:
    explicit InteractiveRegistry(engine::Scene& scene) : engine::SceneSystem(scene) {}

    // Adding one already present keeps its place; one that is not an engine object (a
    // component) is refused with a warning.
    void Add(IInteractive& interactive);
    void Remove(IInteractive& interactive);
    bool Contains(const IInteractive& interactive) const;

    const std::vector<IInteractive*>& Interactives() const { return interactives_; }

private:
    std::vector<IInteractive*> interactives_;
};

}  // namespace characters
