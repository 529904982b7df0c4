#include "tovra/scene/MasterHierarchyController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace tovra {

MasterHierarchyController::HierarchyChangedEvent MasterHierarchyController::HierarchyChanged;

void MasterHierarchyController::Update() {
    // Nobody would see the map, and building it has no other effect.
    if (!HierarchyChanged.HasListeners()) {
        return;
    }
    while (!states_.empty()) {
        spareNodes_.push_back(states_.extract(states_.begin()));
    }
    const std::vector<engine::Transform*>& children = GetTransform().Children();
    // By index: nothing here changes the tree, but the vector is the transform's own.
    for (std::size_t i = 0; i < children.size(); ++i) {
        CollectHierarchyStates(*children[i], states_);
    }
    HierarchyChanged.Invoke(states_);
}

void MasterHierarchyController::CollectHierarchyStates(engine::Transform& obj,
                                                       HierarchyStates& stateMap) {
    engine::GameObject& object = obj.GetGameObject();
    Record(object.Name(), object.ActiveSelf(), stateMap);
    const std::vector<engine::Transform*>& children = obj.Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        CollectHierarchyStates(*children[i], stateMap);
    }
}

void MasterHierarchyController::Record(const std::string& name, bool active,
                                       HierarchyStates& stateMap) {
    if (auto found = stateMap.find(name); found != stateMap.end()) {
        found->second = active;
        return;
    }
    // Only our own map draws on the spare nodes; a caller's map is filled the plain way.
    if (&stateMap != &states_ || spareNodes_.empty()) {
        stateMap.emplace(name, active);
        return;
    }
    HierarchyStates::node_type node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node.key() = name;  // reuses the spare string's capacity
    node.mapped() = active;
    stateMap.insert(std::move(node));
}

}  // namespace tovra
