#pragma once
// The live objects of one kind in one scene, in the order they registered: how a component
// finds its scene's interaction manager or teleportation provider without a process-wide list.
// A scene system, so each scene has its own and it goes with the scene.

#include <algorithm>
#include <vector>

#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SceneSystem.h"

namespace engine {

template <class T>
class SceneRegistry : public SceneSystem {
public:
    explicit SceneRegistry(Scene& scene) : SceneSystem(scene) {}

    static SceneRegistry& Of(Scene& scene) { return scene.System<SceneRegistry>(); }
    // Without making one: nullptr when nothing of the kind ever registered in the scene.
    static SceneRegistry* FindIn(const Scene& scene) { return scene.FindSystem<SceneRegistry>(); }

    // Registering twice keeps one entry.
    void Add(T& item) {
        if (std::find(items_.begin(), items_.end(), &item) == items_.end()) {
            items_.push_back(&item);
        }
    }
    void Remove(T& item) { std::erase(items_, &item); }

    const std::vector<T*>& Items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace engine
