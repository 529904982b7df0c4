/*
 * Links a component to its scene, which supplies the clock, carries out enabling and disabling,
 * and runs the routines.
 */
#include "tovra/platform/engine/Component.h"

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"

namespace engine {

Clock& Component::GetClock() const {
    return scene_->GetClock();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // The flag is already stored, but the scene is told only for a living, awoken component on an
    // active object.
    if (destroyed_ || !awoken_ || !gameObject_->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        GetScene().EnableComponent(*this);
    } else {
        GetScene().DisableComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetScene().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    GetScene().Routines().Stop(handle);
    // Resets the caller's own handle, taken by reference; other copies of it are left unchanged.
    handle.Reset();
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return GetScene().Routines().IsRunning(handle);
}

void Component::Invoke(std::function<void()> action, float delaySeconds) {
    GetScene().Routines().Invoke(*this, std::move(action), delaySeconds);
}

}  // namespace engine
