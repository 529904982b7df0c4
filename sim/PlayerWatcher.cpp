#include "sim/PlayerWatcher.h"

#include "sim/EventLog.h"
#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/interaction/TovraInteractorManager.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/IInteractive.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/XRRayInteractor.h"

namespace sim {

namespace {

bool IsOn(const engine::Ref<xr::XRRayInteractor>& interactor) {
    const xr::XRRayInteractor* ray = interactor.Get();
    return ray != nullptr && ray->IsActiveAndEnabled();
}

// "teleport" while the teleport ray is on (it takes over from the pointing ray), "ray" while
// the pointing ray is, "none" otherwise or for a hand without the bridge.
const char* RayOf(const tovra::TovraInteractorManager* bridge) {
    if (bridge == nullptr) {
        return "none";
    }
    if (IsOn(bridge->teleportInteractor)) {
        return "teleport";
    }
    return IsOn(bridge->rayInteractor) ? "ray" : "none";
}

}  // namespace

std::unique_ptr<PlayerWatcher> PlayerWatcher::Attach(engine::Scene& scene, EventLog& events) {
    tovra::TovraCharacter* rig = tovra::TovraCharacter::PlayerInstance(scene);
    if (rig == nullptr || !rig->character) {
        return nullptr;
    }
    return std::make_unique<PlayerWatcher>(events, *rig, *rig->character);
}

PlayerWatcher::PlayerWatcher(EventLog& events, tovra::TovraCharacter& rig,
                             characters::Character& character)
    : events_(events), rig_(&rig), character_(&character) {}

void PlayerWatcher::AfterFrame(engine::Scene& scene) {
    WatchRays();
    WatchTarget(scene);
}

void PlayerWatcher::WatchRays() {
    const tovra::TovraCharacter* rig = rig_.Get();
    if (rig == nullptr) {
        return;
    }
    const xr::ActionBasedController* hands[] = {rig->leftHand.Get(), rig->rightHand.Get()};
    const char* names[] = {"left", "right"};
    for (std::size_t i = 0; i < rays_.size(); ++i) {
        const std::string_view ray = RayOf(Bridge(i, hands[i]));
        if (ray != rays_[i]) {
            rays_[i] = ray;
            events_.Record(RayEvent{names[i], std::string(ray)});
        }
    }
}

// The hand's first bridge that is not being destroyed, as the object's component lookup finds
// it, without that lookup each frame: components are added after the others and are never
// un-destroyed, so the bridge found stays the first on its object until it is destroyed.
const tovra::TovraInteractorManager* PlayerWatcher::Bridge(
    std::size_t hand, const xr::ActionBasedController* controller) {
    if (controller == nullptr) {
        return nullptr;
    }
    engine::Ref<const tovra::TovraInteractorManager>& known = bridges_[hand];
    const tovra::TovraInteractorManager* bridge = known.Get();
    if (bridge == nullptr || bridge->IsDestroyed() ||
        &bridge->GetGameObject() != &controller->GetGameObject()) {
        bridge = controller->GetGameObject().GetComponent<tovra::TovraInteractorManager>();
        known.Reset(bridge);
    }
    return bridge;
}

void PlayerWatcher::WatchTarget(engine::Scene& scene) {
    characters::Character* character = character_.Get();
    if (character == nullptr) {
        return;
    }
    const characters::CharacterInteraction& interaction = character->Interaction();
    characters::IInteractive* target = interaction.Target();
    if (target == target_) {
        return;
    }
    target_ = target;
    TargetEvent event;
    if (const auto* component = dynamic_cast<const engine::Component*>(target)) {
        event.object = scene.PathOf(component->GetGameObject());
        event.priority = interaction.TargetPriority();
    }
    events_.Record(std::move(event));
}

}  // namespace sim
