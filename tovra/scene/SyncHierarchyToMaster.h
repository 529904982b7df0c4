#pragma once
// While enabled, copies every map a MasterHierarchyController publishes onto the objects below
// its own scene object, matched by name. The engine calls OnEnable and OnDisable; the master's
// event calls SyncHierarchy.

#include "tovra/scene/MasterHierarchyController.h"

namespace tovra {

class SyncHierarchyToMaster : public engine::Component {
public:
    using HierarchyStates = MasterHierarchyController::HierarchyStates;

    void OnEnable() override;
    void OnDisable() override;

    // Applies one published map to everything below this object (never to this object).
    void SyncHierarchy(const HierarchyStates& hierarchyStates);

    // Sets obj's own flag when its name is in the map, then walks its children whether or not
    // it was found, even below an object just switched off.
    void ApplyHierarchyState(engine::Transform& obj, const HierarchyStates& stateMap);
};

}  // namespace tovra
