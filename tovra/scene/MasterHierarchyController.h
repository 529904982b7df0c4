#pragma once
// Publishes, every frame, the own active flag of every object below its scene object, keyed by
// name, through the HierarchyChanged event of its scene. SyncHierarchyToMaster components of the
// scene listen and copy the flags onto their own hierarchies; the engine calls Update.

#include <string>
#include <unordered_map>
#include <vector>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/Event.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace tovra {

class MasterHierarchyController : public engine::Component {
public:
    // Object name -> that object's own active flag; keys compare exactly (byte by byte).
    using HierarchyStates = std::unordered_map<std::string, bool>;
    // What a subscriber of HierarchyChanged looks like.
    using OnHierarchyChanged = void(const HierarchyStates& hierarchyStates);
    using HierarchyChangedEvent = engine::Event<const HierarchyStates&>;

    // One subscriber list shared by every master of the scene (of the program, when it has one
    // scene); a master in another scene never reaches this scene's syncs.
    static HierarchyChangedEvent& HierarchyChanged(engine::Scene& scene);

    void Update() override;

    // Records obj and everything below it, parents before children; a name met again
    // overwrites the earlier entry.
    void CollectHierarchyStates(engine::Transform& obj, HierarchyStates& stateMap);

private:
    void Record(const std::string& name, bool active, HierarchyStates& stateMap);
    void RecycleStates();

    // The published map is rebuilt from nothing each frame; its nodes are kept here between
    // frames so that steady-state publishing does not touch the heap.
    HierarchyStates states_;
    std::vector<HierarchyStates::node_type> spareNodes_;
    std::size_t nextSpare_ = 0;
    std::vector<const std::string*> order_;  // states_'s keys in the walk's order
};

}  // namespace tovra
