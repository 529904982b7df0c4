#include "tovra/scene/TextRoller.h"

#include <fmt/format.h>

#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"

namespace tovra {

void TextRoller::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("objectsToActivate", objectsToActivate);
    settings("currentIndex", currentIndex);
}

void TextRoller::OnEnable() {
    if (routine_ || objectsToActivate.empty()) {
        return;
    }
    // A routine that ends inside its first step comes back as an empty handle.
    routine_ = StartRoutine(ActivateObjectsInSequence());
}

void TextRoller::OnDisable() {
    if (routine_) {
        StopRoutine(routine_);
    }
    DeactivateAll();
}

engine::Routine TextRoller::ActivateObjectsInSequence() {
    // The list is read afresh on every pass: a scene may edit it while the sequence runs.
    if (currentIndex < 0) {
        engine::Log::Warning(fmt::format(
            "TextRoller on '{0}': currentIndex {1} is before the first entry; nothing is shown",
            GetScene().PathOf(GetGameObject()), currentIndex));
    }
    while (currentIndex >= 0 && currentIndex < static_cast<int>(objectsToActivate.size())) {
        DeactivateAll();
        // Copied out: switching an object on runs its components, which may edit the list.
        const ActivatableObject& entry = objectsToActivate[static_cast<std::size_t>(currentIndex)];
        engine::Ref<engine::GameObject> shown = entry.objectToActivate;
        const float duration = entry.activeDuration;
        if (shown) {
            shown->SetActive(true);
            co_await engine::WaitSeconds{duration};
            if (shown) {
                shown->SetActive(false);
            }
        }
        ++currentIndex;
    }
    routine_.Reset();
}

void TextRoller::DeactivateAll() {
    for (std::size_t i = 0; i < objectsToActivate.size(); ++i) {
        if (engine::GameObject* object = objectsToActivate[i].objectToActivate.Get()) {
            object->SetActive(false);
        }
    }
}

}  // namespace tovra
