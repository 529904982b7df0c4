#pragma once
// Base of every scene component. The frame loop calls the lifecycle hooks: Awake at creation,
// OnEnable, Start before the first frame, FixedUpdate per physics step, Update per frame,
// AnimationUpdate in the animation pass, LateUpdate after each frame, OnDisable, OnDestroy;
// animators call OnAnimatorIK in their IK pass. Settings are the public (or m_) members,
// declared through DescribeSettings.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "tovra/platform/engine/Object.h"
#include "tovra/platform/engine/Reflectable.h"
#include "tovra/platform/engine/Routine.h"

namespace engine {

class Clock;
class GameObject;
class Scene;
class Transform;

class Component : public Object, public Reflectable {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *gameObject_; }
    // Kept when the component joins its object: components ask for them many times a frame.
    Transform& GetTransform() const { return *transform_; }
    Scene& GetScene() const { return *scene_; }
    Clock& GetClock() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Every pass asks it of every component: it reads the component's own copy of its object's
    // active flag, without a call.
    bool IsActiveAndEnabled() const { return enabled_ && !destroyed_ && awoken_ && objectActive_; }
    bool IsDestroyed() const { return destroyed_; }

    // Passes run components by this order, then by creation; lower runs first.
    virtual int ExecutionOrder() const { return 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void AnimationUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnAnimatorIK(int layerIndex) { (void)layerIndex; }

    // The per-frame passes (FixedUpdate, Update, AnimationUpdate, LateUpdate) whose hook class T
    // or a class between it and Component overrides, as T's type shows it: the frame loop calls
    // a component only in those. A hook that cannot be told apart (overloaded, not public)
    // counts as overridden.
    enum Pass : std::uint8_t {
        kFixedUpdatePass = 1,
        kUpdatePass = 2,
        kAnimationUpdatePass = 4,
        kLateUpdatePass = 8,
        kEveryPass = 15,
    };
    template <class T>
    static constexpr std::uint8_t PassesOf() {
        using Own = void (Component::*)();
        std::uint8_t passes = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Own>; }) {
            passes |= kFixedUpdatePass;
        }
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Own>; }) {
            passes |= kUpdatePass;
        }
        if constexpr (!requires { requires std::is_same_v<decltype(&T::AnimationUpdate), Own>; }) {
            passes |= kAnimationUpdatePass;
        }
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Own>; }) {
            passes |= kLateUpdatePass;
        }
        return passes;
    }
    // Called by whoever makes a component of class T (AddComponent<T>, the type registry), so
    // that the frame loop skips the passes T does not use. Anything else runs in every pass.
    template <class T>
    static void TakePassesOfClass(Component& component) {
        if (typeid(component) == typeid(T)) {
            component.passes_ = PassesOf<T>();
        }
    }
    std::uint8_t Passes() const { return passes_; }

    // Starts a routine owned by this component; its first step runs inside this call. The
    // routine stops when the component is destroyed or its object is switched off.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    bool IsRoutineRunning(RoutineHandle handle) const;
    // Calls action once, delaySeconds of game time from now (dropped if this is destroyed).
    void Invoke(std::function<void()> action, float delaySeconds);

private:
    friend class Scene;
    friend class GameObject;

    // What every pass reads of every component comes first, after the bases' pointers, so that
    // it shares a cache line with them as often as the component's place allows: in scenes of
    // many players each pass finds the components out of cache.
    GameObject* gameObject_ = nullptr;
    std::uint8_t passes_ = kEveryPass;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    // The object's ActiveInHierarchy(), kept by the object: reading it here spares the pass a
    // visit to the object's memory.
    bool objectActive_ = false;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    int executionOrder_ = 0;
    std::uint64_t creationIndex_ = 0;
    // Where the scene last put this component in its pass order and in its lists of components
    // waiting to join it, so that a removal finds its entry at once.
    std::size_t passSlot_ = 0;
    std::size_t pendingSlot_ = 0;
    std::size_t batchedSlot_ = 0;
};

}  // namespace engine
