/*
 * Tracks whether the object is in use and announces both changes through events, while enabling
 * and disabling move it in and out of the scene's registry.
 */
#include "tovra/platform/characters/Interactive.h"

#include "tovra/platform/characters/InteractiveRegistry.h"
#include "tovra/platform/engine/OperationVisitor.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/Transform.h"

namespace characters {

engine::Vector3 Interactive::InteractivePosition() const {
    return GetTransform().Position();
}

void Interactive::Interact(Character* character) {
    // Set before the event, so a listener that asks IsInteracting already sees the new state.
    interacting_ = true;
    EventInteract.Invoke(character);
}

void Interactive::Stop() {
    interacting_ = false;
    EventStop.Invoke();
}

void Interactive::OnEnable() {
    GetScene().System<InteractiveRegistry>().Add(*this);
}

void Interactive::OnDisable() {
    // The registry may be absent here, and then there is nothing to leave.
    if (InteractiveRegistry* registry = GetScene().FindSystem<InteractiveRegistry>()) {
        registry->Remove(*this);
    }
}

void Interactive::DescribeOperations(engine::OperationVisitor& operations) {
    // No character takes part in this operation, so listeners must accept null.
    operations("Interact", [this](std::string_view) { Interact(nullptr); });
    operations("Stop", [this](std::string_view) { Stop(); });
}

}  // namespace characters
