#pragma once
// A scene: owns its objects, runs the frame loop and its clocks, routines and systems.
//
// One frame of wall time dt: advance clocks -> pending Starts -> as many fixed steps as the
// accumulator holds (each: systems' BeforeFixedStep, FixedUpdate, systems' FixedStep = physics)
// -> systems' AfterFixedSteps -> pending Starts -> Update -> routines waiting for the next frame
// -> routines waiting for seconds and delayed calls -> AnimationUpdate (animators, IK, rigs)
// -> LateUpdate -> end of frame (deferred destroys). Within a pass components run by execution
// order, then by creation.
//
// Everything that lives at run time belongs to a scene: its clock, its random generator and its
// systems (physics, devices, registries). Two scenes in one process share none of it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tovra/platform/engine/Clock.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Random.h"
#include "tovra/platform/engine/RoutineScheduler.h"
#include "tovra/platform/engine/SceneSystem.h"

namespace engine {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Deferred to the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // At once, with OnDisable and OnDestroy; children go with their parent.
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);

    void Step(float wallDeltaSeconds);

    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    // The scene's own generator, which its behaviours draw from; seed it for repeatable runs.
    Random& GetRandom() { return random_; }
    RoutineScheduler& Routines() { return routines_; }

    const std::vector<Transform*>& RootTransforms() const { return roots_; }
    // Every object in hierarchy order (roots in order, each followed by its children, depth
    // first), appended to objects: the same order from run to run, unlike ObjectCount's store.
    void CollectObjectsInHierarchyOrder(std::vector<GameObject*>& objects) const;
    // "Player/Camera Offset/Main Camera": names from a root down; first match at each level.
    GameObject* Find(std::string_view path) const;
    std::string PathOf(const GameObject& object) const;
    std::size_t ObjectCount() const { return objects_.size(); }
    // Changes whenever an object is re-parented or destroyed: what was found by walking the
    // hierarchy is still right while it stays the same.
    std::uint64_t HierarchyVersion() const { return hierarchyVersion_; }
    // Changes whenever an object's own active flag is switched: what was seen of the flags is
    // still right while it stays the same.
    std::uint64_t ActiveFlagVersion() const { return activeFlagVersion_; }

    // While a creation batch lives, added components wait; when the last batch ends they are
    // awoken and enabled in creation order (as a loaded scene is).
    class CreationBatch {
    public:
        explicit CreationBatch(Scene& scene);
        ~CreationBatch();
        CreationBatch(const CreationBatch&) = delete;
        CreationBatch& operator=(const CreationBatch&) = delete;

    private:
        Scene& scene_;
    };
    CreationBatch BatchCreation() { return CreationBatch(*this); }

    template <class S>
    S& System() {
        if (S* found = FindSystem<S>()) {
            return *found;
        }
        auto system = std::make_unique<S>(*this);
        S& reference = *system;
        const std::size_t slot = SystemSlot<S>();
        if (systemsBySlot_.size() <= slot) {
            systemsBySlot_.resize(slot + 1, nullptr);
        }
        systemsBySlot_[slot] = &reference;
        systems_.push_back(std::move(system));
        return reference;
    }

    // Looked up many times a frame: by a slot number per system type, not by a search.
    template <class S>
    S* FindSystem() const {
        const std::size_t slot = SystemSlot<S>();
        return slot < systemsBySlot_.size() ? static_cast<S*>(systemsBySlot_[slot]) : nullptr;
    }

    // Components in pass order (live ones; entries may be null between compactions).
    const std::vector<Component*>& PassOrder() const { return components_; }

    // The scene whose frame runs on this thread (inside Step, or while it is destroyed);
    // between frames, the scene made last on this thread that still exists; nullptr when
    // there is none. Only for the few accessors that answer "for the running scene" without
    // being given one (the player character, the player rig); the system's own code is given
    // its scene.
    static Scene* Current();

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    // Every system type gets a slot number the first time any scene asks for it.
    static std::size_t NextSystemSlot();
    template <class S>
    static std::size_t SystemSlot() {
        static const std::size_t slot = NextSystemSlot();
        return slot;
    }

    void RegisterComponent(Component& component);
    void AwakenComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void PropagateActivation(GameObject& object, bool active);
    void OnParentChanged(GameObject& object);
    void MergePendingComponents();
    void RunPendingStarts();
    template <class Hook>
    void RunPass(const std::vector<Component*>& pass, Hook hook);
    void ListPasses();
    template <class Call>
    void ForEachSystem(Call call);
    void RunDestroyCallbacks(GameObject& object);
    static void CollectTree(GameObject& object, std::vector<GameObject*>& tree);
    void ReleaseComponent(Component& component);
    void FlushDeferredDestroys();
    void CompactComponents();
    void NumberPassSlots();

    // Makes the scene the thread's running one for the guard's life.
    class RunningGuard {
    public:
        explicit RunningGuard(Scene& scene);
        ~RunningGuard();
        RunningGuard(const RunningGuard&) = delete;
        RunningGuard& operator=(const RunningGuard&) = delete;

    private:
        Scene* previous_;
    };

    Clock clock_;
    Random random_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> components_;
    // The components of components_, in its order, whose class uses each per-frame pass.
    std::vector<Component*> fixedUpdatePass_;
    std::vector<Component*> updatePass_;
    std::vector<Component*> animationUpdatePass_;
    std::vector<Component*> lateUpdatePass_;
    std::vector<Component*> pendingComponents_;
    std::vector<Component*> batchedComponents_;
    std::vector<std::shared_ptr<LifeToken>> deferredDestroys_;
    // In the order they were made (the order their frame hooks run); by slot for lookups.
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemsBySlot_;
    // Destroyed objects and components, freed at the end of the frame.
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    std::uint64_t nextCreationIndex_ = 1;
    std::uint64_t hierarchyVersion_ = 0;
    std::uint64_t activeFlagVersion_ = 0;
    int batchDepth_ = 0;
    bool componentsNeedCompaction_ = false;
    bool startsPending_ = false;
    bool destroying_ = false;
};

}  // namespace engine
