#include "tovra/scene/MasterHierarchyController.h"

#include <algorithm>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/Transform.h"

namespace tovra {

namespace {

// The scene's HierarchyChanged event.
class HierarchyChannel : public engine::SceneSystem {
public:
    explicit HierarchyChannel(engine::Scene& scene) : engine::SceneSystem(scene) {}
    MasterHierarchyController::HierarchyChangedEvent event;
};

}  // namespace

MasterHierarchyController::HierarchyChangedEvent& MasterHierarchyController::HierarchyChanged(
    engine::Scene& scene) {
    return scene.System<HierarchyChannel>().event;
}

void MasterHierarchyController::Update() {
    HierarchyChangedEvent& hierarchyChanged = HierarchyChanged(GetScene());
    // Nobody would see the map, and building it has no other effect.
    if (!hierarchyChanged.HasListeners()) {
        return;
    }
    RecycleStates();
    const std::vector<engine::Transform*>& children = GetTransform().Children();
    // By index: nothing here changes the tree, but the vector is the transform's own.
    for (std::size_t i = 0; i < children.size(); ++i) {
        CollectHierarchyStates(*children[i], states_);
    }
    hierarchyChanged.Invoke(states_);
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
    if (&stateMap != &states_) {
        stateMap.emplace(name, active);
        return;
    }
    if (nextSpare_ >= spareNodes_.size()) {
        order_.push_back(&stateMap.emplace(name, active).first->first);
        return;
    }
    HierarchyStates::node_type node = std::move(spareNodes_[nextSpare_++]);
    node.key() = name;  // reuses the spare string's capacity
    node.mapped() = active;
    order_.push_back(&stateMap.insert(std::move(node)).position->first);
}

void MasterHierarchyController::RecycleStates() {
    // Nodes go back in the order the walk filled them, so that an unchanged hierarchy hands
    // every node the same name again and no key string has to grow.
    std::erase_if(spareNodes_, [](const HierarchyStates::node_type& node) { return node.empty(); });
    const std::size_t leftover = spareNodes_.size();
    spareNodes_.reserve(leftover + order_.size());
    // Keys, not iterators: a rehash while filling invalidates iterators but not elements.
    for (const std::string* key : order_) {
        spareNodes_.push_back(states_.extract(*key));
    }
    order_.clear();
    std::rotate(spareNodes_.begin(), spareNodes_.begin() + static_cast<std::ptrdiff_t>(leftover),
                spareNodes_.end());
    nextSpare_ = 0;
}

}  // namespace tovra
