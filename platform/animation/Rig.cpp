/*
 * Collects the rig constraints not yet destroyed on the rig's own object and all objects below it,
 * parents before children, and describes the rig's weight setting.
 */
#include "tovra/platform/animation/Rig.h"

#include "tovra/platform/engine/GameObject.h"

namespace animation {

void Rig::GatherConstraints() {
    // Emptied first, so gathering again does not list a constraint twice.
    constraints_.clear();
    Gather(GetTransform());
}

void Rig::Gather(engine::Transform& node) {
    for (const auto& component : node.GetGameObject().Components()) {
        if (auto* constraint = dynamic_cast<RigConstraint*>(component.get());
            constraint != nullptr && !constraint->IsDestroyed()) {
            constraints_.emplace_back(constraint);
        }
    }
    for (engine::Transform* child : node.Children()) {
        Gather(*child);
    }
}

void Rig::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("weight", weight, {"0..1", "How much the rig's constraints apply."});
}

}  // namespace animation
