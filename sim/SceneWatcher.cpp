/*
 * Finds changes by comparing the scene with remembered copies, and uses a version number for flags
 * and an object count for new objects to skip work on quiet frames. After a frame, switched flags
 * are recorded first, then changed label texts, and new objects are taken up last, so the first
 * sight of an object sets its baseline and records nothing. The lists hold engine::Ref handles
 * that are tested before use, since an object may be gone by then.
 */
#include "sim/SceneWatcher.h"

#include <algorithm>

#include "sim/EventLog.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/text/TextLabel.h"

namespace sim {

namespace {}  // namespace

SceneWatcher::SceneWatcher(engine::Scene& scene, EventLog& events)
    : events_(events), activeFlagVersion_(scene.ActiveFlagVersion()) {
    TakeUpNewObjects(scene);
}

void SceneWatcher::AfterFrame(engine::Scene& scene) {
    // Most frames switch no flag at all; then every watched flag is still what was seen.
    if (scene.ActiveFlagVersion() != activeFlagVersion_) {
        activeFlagVersion_ = scene.ActiveFlagVersion();
        RecordSwitchedFlags(scene);
    }
    for (WatchedLabel& watched : labels_) {
        const text::TextLabel* label = watched.label.Get();
        // The stored text is replaced before the event is made, so the event carries the new text
        // and the next frame compares against it.
        if (label != nullptr && label->Text() != watched.text) {
            watched.text = label->Text();
            events_.Record(TextEvent{scene.PathOf(label->GetGameObject()), watched.text});
        }
    }
    if (scene.ObjectCount() != objectCount_) {
        TakeUpNewObjects(scene);
    }
}

void SceneWatcher::RecordSwitchedFlags(engine::Scene& scene) {
    for (WatchedObject& watched : objects_) {
        const engine::GameObject* object = watched.object.Get();
        if (object != nullptr && object->ActiveSelf() != watched.active) {
            watched.active = object->ActiveSelf();
            events_.Record(ActiveEvent{scene.PathOf(*object), watched.active});
        }
    }
}

void SceneWatcher::TakeUpNewObjects(engine::Scene& scene) {
    // Gone objects leave the lists first, so an address used again counts as a new object.
    std::erase_if(objects_, [](const WatchedObject& watched) { return !watched.object; });
    std::erase_if(labels_, [](const WatchedLabel& watched) { return !watched.label; });
    // Rebuilt from the surviving entries, so that no address of a gone object stays behind.
    known_.clear();
    for (const WatchedObject& watched : objects_) {
        known_.insert(watched.object.Get());
    }
    std::vector<engine::GameObject*> tree;
    scene.CollectObjectsInHierarchyOrder(tree);
    for (engine::GameObject* object : tree) {
        // The insert both tests and marks: it fails for an object already watched, whose stored
        // flag and text must stay as last seen.
        if (!known_.insert(object).second) {
            continue;
        }
        objects_.push_back(
            WatchedObject{engine::Ref<engine::GameObject>(object), object->ActiveSelf()});
        for (const auto& component : object->Components()) {
            if (auto* label = dynamic_cast<text::TextLabel*>(component.get())) {
                labels_.push_back(WatchedLabel{engine::Ref<text::TextLabel>(label), label->Text()});
            }
        }
    }
    objectCount_ = scene.ObjectCount();
}

}  // namespace sim
