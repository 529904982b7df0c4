/*
 * Turns one recorded action into one event: Perform picks a branch by the action's kind, the
 * branch changes the scene or calls a unit function, and the outcome goes to the event log. A
 * single detail string runs through the helpers, holding what was done on success and the reason
 * on failure. Missing objects, types and unit functions are reported through that string and a
 * false return, so Perform has one place that warns and records.
 */
#include "sim/ActionPerformer.h"

#include <typeindex>

#include <fmt/format.h>

#include "sim/EventLog.h"
#include "sim/FloatText.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/NearestName.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace sim {

namespace {

const char* OnOff(bool on) {
    return on ? "true" : "false";
}

// Walks depth first and adds the node itself before its children, so the list covers inactive
// branches as well as active ones.
void CollectPaths(const engine::Scene& scene, const engine::Transform& node,
                  std::vector<std::string>& paths) {
    paths.push_back(scene.PathOf(node.GetGameObject()));
    for (const engine::Transform* child : node.Children()) {
        CollectPaths(scene, *child, paths);
    }
}

}  // namespace

void ActionPerformer::Perform(const RecordedAction& action) {
    ActionEvent event;
    event.action = std::string(ActionKindName(action.kind));
    event.object = action.object;
    // Problems replace the detail: the event then says why nothing happened.
    std::string detail;
    // The time scale belongs to the scene's clock, so this kind is handled before the object
    // lookup and works with no object named.
    if (action.kind == ActionKind::SetTimeScale) {
        scene_.GetClock().SetTimeScale(action.scale);
        event.applied = true;
        // The object found here stays in scope for the branches below, which can therefore
        // dereference it without another check.
        detail = FloatText(action.scale);
    } else if (engine::GameObject* object = scene_.Find(action.object); object == nullptr) {
        detail = NoObject(action.object);
    } else if (action.kind == ActionKind::Invoke) {
        event.applied = Invoke(action, *object, detail);
    } else if (action.kind == ActionKind::SetActive) {
        object->SetActive(action.on);
        event.applied = true;
        detail = OnOff(action.on);
    } else if (action.kind == ActionKind::SetEnabled) {
        event.applied = SetEnabled(action, *object, detail);
    } else {
        // Whatever kind is left lands here, and ForUnits treats everything but ConfigureUnit as
        // putting in a unit. A new action kind needs its own branch above.
        event.applied = ForUnits(action, *object, detail);
    }
    if (!event.applied) {
        // A unit function may return false without giving a reason; the event and the warning
        // still need some text.
        if (detail.empty()) {
            detail = "not applied";
        }
        engine::Log::Warning(fmt::format("Recording action {} ({}) not applied: {}", action.pointer,
                                         event.action, detail));
    }
    // The detail is moved away here, so the warning above has to be formatted first.
    event.detail = std::move(detail);
    events_.Record(std::move(event));
}

// The paths are gathered afresh on each failed lookup, at the cost of a walk over the whole scene,
// and serve as candidates for the suggested name.
std::string ActionPerformer::NoObject(const std::string& path) const {
    std::vector<std::string> paths;
    for (const engine::Transform* root : scene_.RootTransforms()) {
        CollectPaths(scene_, *root, paths);
    }
    return fmt::format("no object \"{}\" in the scene{}", path,
                       scenefile::NearestName::Suggestion(path, paths));
}

bool ActionPerformer::Invoke(const RecordedAction& action, engine::GameObject& object,
                             std::string& detail) {
    const scenefile::TypeInfo* type = registry_.Find(action.component);
    if (type == nullptr) {
        detail = fmt::format("no component type \"{}\"", action.component);
        return false;
    }
    for (const auto& owned : object.Components()) {
        engine::Component& component = *owned;
        // Compares the exact run-time type, so a component of a derived class does not match its
        // base's name, unlike in SetEnabled. Destroyed components still in the list are passed
        // over.
        if (component.IsDestroyed() || std::type_index(typeid(component)) != type->type) {
            continue;
        }
        if (component.InvokeOperation(action.operation, action.argument)) {
            detail = fmt::format("{}.{}", action.component, action.operation);
            return true;
        }
        // The first live component of the type decides: if it refuses the operation, a second one
        // of the same type is not tried.
        detail = fmt::format("{} has no operation \"{}\"", action.component, action.operation);
        return false;
    }
    detail = fmt::format("\"{}\" has no {}", action.object, action.component);
    return false;
}

bool ActionPerformer::SetEnabled(const RecordedAction& action, engine::GameObject& object,
                                 std::string& detail) {
    // A slot name makes this a switch of a unit, and the action's component name is then ignored.
    if (!action.slot.empty()) {
        if (!units_.enable) {
            detail = "switching units is not available in this build";
            return false;
        }
        if (!units_.enable(object, action.slot, action.on, detail)) {
            return false;
        }
        detail = fmt::format("{}: {}", action.slot, OnOff(action.on));
        return true;
    }
    // The first component that is one of the type: "Collider" names a box collider too.
    const scenefile::TypeInfo* type = registry_.Find(action.component);
    if (type == nullptr || !type->isInstance) {
        detail = fmt::format("no component type \"{}\"", action.component);
        return false;
    }
    for (const auto& owned : object.Components()) {
        if (!owned->IsDestroyed() && type->isInstance(*owned)) {
            owned->SetEnabled(action.on);
            detail = fmt::format("{}: {}", action.component, OnOff(action.on));
            return true;
        }
    }
    detail = fmt::format("\"{}\" has no {}", action.object, action.component);
    return false;
}

bool ActionPerformer::ForUnits(const RecordedAction& action, engine::GameObject& object,
                               std::string& detail) {
    if (action.kind == ActionKind::ConfigureUnit) {
        if (!units_.configure) {
            detail = "configuring units is not available in this build";
            return false;
        }
        if (!units_.configure(object, action.slot, action.settings, action.operation,
                              action.argument, detail)) {
            return false;
        }
        // With slot "motion" and operation "Reset" the detail reads "motion.Reset"; with no
        // operation it is just "motion".
        detail = action.operation.empty() ? action.slot
                                          : fmt::format("{}.{}", action.slot, action.operation);
        return true;
    }
    if (!units_.set) {
        detail = "switching units is not available in this build";
        return false;
    }
    if (!units_.set(object, action.slot, action.unit, detail)) {
        if (detail.empty()) {
            detail = fmt::format("the unit could not be put into the {} slot", action.slot);
        }
        return false;
    }
    // On success the detail becomes the unit's type name, or empty text when the JSON has no
    // string under "type".
    const auto type = action.unit.find("type");
    detail =
        type != action.unit.end() && type->is_string() ? type->get<std::string>() : std::string();
    return true;
}

}  // namespace sim
