#pragma once
// A per-scene service that takes part in the frame loop (the physics world is one). Made on
// first use through Scene::System<T>(); destroyed after the scene's objects.

namespace engine {

class Scene;

class SceneSystem {
public:
    explicit SceneSystem(Scene& scene) : scene_(scene) {}
    virtual ~SceneSystem() = default;
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    Scene& GetScene() const { return scene_; }

    // Each fixed step: before the components' FixedUpdate, then after it (the physics step).
    virtual void BeforeFixedStep() {}
    virtual void FixedStep() {}
    // Once a frame, after all of the frame's fixed steps (interpolation of moved bodies).
    virtual void AfterFixedSteps() {}
    // Once a frame, at its end.
    virtual void EndOfFrame() {}

private:
    Scene& scene_;
};

}  // namespace engine
