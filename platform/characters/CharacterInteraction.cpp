/*
 * Keeps one interactive chosen for a character and passes use requests on to it. OnStartup stores
 * the character that the later calls work with, and until then OnUpdate returns at once. OnUpdate
 * writes the target and its priority; Interact and Stop act on what it left there instead of
 * searching again.
 */
#include "tovra/platform/characters/CharacterInteraction.h"

#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/IInteractive.h"
#include "tovra/platform/characters/InteractionMode.h"
#include "tovra/platform/characters/InteractiveRegistry.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/Transform.h"

namespace characters {

void CharacterInteraction::OnStartup(Character& character) {
    character_ = &character;
}

void CharacterInteraction::OnDispose(Character& character) {
    (void)character;
    target_.Reset();
    targetPriority_ = 0.0f;
}

void CharacterInteraction::OnUpdate() {
    if (character_ == nullptr) {
        return;
    }
    IInteractive* best = nullptr;
    float bestPriority = 0.0f;
    UnitMotion* motion = character_->Motion();
    InteractiveRegistry* registry = character_->GetScene().FindSystem<InteractiveRegistry>();
    // Without a motion unit or a registry, best stays null, so a target held from before is
    // dropped below.
    if (motion != nullptr && registry != nullptr) {
        engine::Vector3 origin = character_->GetTransform().Position();
        float radius = motion->InteractionRadius();
        characters::InteractionMode* mode = motion->InteractionMode();
        const std::vector<IInteractive*>& candidates = registry->Interactives();
        // By index: a mode may enable or disable interactives while it is asked.
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            IInteractive* candidate = candidates[i];
            float distance = glm::distance(candidate->InteractivePosition(), origin);
            // The negated test also skips a candidate whose distance is NaN.
            if (!(distance <= radius)) {
                continue;
            }
            float priority =
                mode != nullptr ? mode->CalculatePriority(character_, *candidate) : distance;
            // NaN fails this test too and is passed over.
            if (!(priority <= kPriorityCeiling)) {
                continue;
            }
            // Strictly less: with priorities 2, 1.5 and 1.5 the second candidate wins and the
            // third does not displace it.
            if (best == nullptr || priority < bestPriority) {
                best = candidate;
                bestPriority = priority;
            }
        }
    }
    IInteractive* previous = target_.Get();
    // Stored before the early return, so the priority stays current while the target is unchanged.
    targetPriority_ = bestPriority;
    if (best == previous) {
        return;
    }
    // Set before either event is raised, so a blur or focus listener that reads Target already
    // gets the new one.
    target_.Reset(best);
    if (previous != nullptr) {
        EventBlur.Invoke(character_, previous);
    }
    if (best != nullptr) {
        EventFocus.Invoke(character_, best);
    }
}

bool CharacterInteraction::Interact() {
    IInteractive* target = target_.Get();
    if (target == nullptr) {
        return false;
    }
    EventInteract.Invoke(character_, target);
    target->Interact(character_);
    return true;
}

void CharacterInteraction::Stop() {
    if (IInteractive* target = target_.Get()) {
        target->Stop();
    }
}

}  // namespace characters
