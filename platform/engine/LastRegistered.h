#pragma once
// The object of a kind that a scene registered last (its player character, its player rig),
// held weakly: it reads as absent once that object is destroyed, and an earlier one does not
// come back. A scene system, so two scenes in one process each keep their own.

#include "tovra/platform/engine/Object.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SceneSystem.h"

namespace engine {

template <class T>
class LastRegistered : public SceneSystem {
public:
    explicit LastRegistered(Scene& scene) : SceneSystem(scene) {}

    // The scene's registered object, or nullptr (also for a scene that never registered one).
    static T* In(const Scene& scene) {
        const LastRegistered* slot = scene.FindSystem<LastRegistered>();
        return slot != nullptr ? slot->registered_.Get() : nullptr;
    }
    static void Register(Scene& scene, T& object) {
        scene.System<LastRegistered>().registered_.Reset(&object);
    }
    // Clears the slot only while it still holds `object`.
    static void Unregister(Scene& scene, const T& object) {
        if (LastRegistered* slot = scene.FindSystem<LastRegistered>();
            slot != nullptr && slot->registered_.Get() == &object) {
            slot->registered_.Reset();
        }
    }

private:
    Ref<T> registered_;
};

}  // namespace engine
