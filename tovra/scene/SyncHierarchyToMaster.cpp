/*
 * Switches the objects below this one on or off from a map of names to flags. Enabling adds
 * SyncHierarchy to the scene's event and disabling removes it. Each map is walked depth first, a
 * parent being switched before its children.
 */
#include "tovra/scene/SyncHierarchyToMaster.h"

#include <type_traits>

#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Transform.h"

namespace tovra {

// Stops the build if SyncHierarchy no longer returns void or takes the controller's own map type
// by const reference.
static_assert(std::is_same_v<
              void (SyncHierarchyToMaster::*)(const MasterHierarchyController::HierarchyStates&),
              decltype(&SyncHierarchyToMaster::SyncHierarchy)>);

void SyncHierarchyToMaster::OnEnable() {
    MasterHierarchyController::HierarchyChanged(GetScene())
        .Add<&SyncHierarchyToMaster::SyncHierarchy>(this);
}

void SyncHierarchyToMaster::OnDisable() {
    MasterHierarchyController::HierarchyChanged(GetScene())
        .Remove<&SyncHierarchyToMaster::SyncHierarchy>(this);
}

void SyncHierarchyToMaster::SyncHierarchy(const HierarchyStates& hierarchyStates) {
    // By index: switching an object may run its components' OnEnable/OnDisable, which may
    // reparent objects under us.
    const std::vector<engine::Transform*>& children = GetTransform().Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        ApplyHierarchyState(*children[i], hierarchyStates);
    }
}

void SyncHierarchyToMaster::ApplyHierarchyState(engine::Transform& obj,
                                                const HierarchyStates& stateMap) {
    engine::GameObject& object = obj.GetGameObject();
    // Objects whose name is absent keep their current flag; several objects sharing a name all
    // receive the same one.
    if (auto found = stateMap.find(object.Name()); found != stateMap.end()) {
        object.SetActive(found->second);
    }
    const std::vector<engine::Transform*>& children = obj.Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        ApplyHierarchyState(*children[i], stateMap);
    }
}

}  // namespace tovra
