#include "sim/ActionPerformer.h"

#include <typeindex>

#include <fmt/format.h>

#include "sim/EventLog.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace sim {

void ActionPerformer::Perform(const RecordedAction& action) {
    ActionEvent event;
    event.action = std::string(ActionKindName(action.kind));
    event.object = action.object;
    std::string problem;
    engine::GameObject* object = scene_.Find(action.object);
    if (object == nullptr) {
        problem = fmt::format("no object \"{}\" in the scene", action.object);
    } else if (action.kind == ActionKind::Invoke) {
        event.detail = fmt::format("{}.{}", action.component, action.operation);
        event.applied = Invoke(action, *object, problem);
    } else if (action.kind == ActionKind::ConfigureUnit) {
        event.detail = action.operation.empty()
                           ? action.slot
                           : fmt::format("{}.{}", action.slot, action.operation);
        if (!configureUnit_) {
            problem = "configuring units is not available in this build";
        } else {
            event.applied = configureUnit_(*object, action.slot, action.settings, action.operation,
                                           action.argument, problem);
        }
    } else {
        const auto type = action.unit.find("type");
        event.detail = type != action.unit.end() && type->is_string() ? type->get<std::string>()
                                                                      : std::string();
        if (!setUnit_) {
            problem = "switching units is not available in this build";
        } else {
            event.applied = setUnit_(*object, action.slot, action.unit, problem);
            if (!event.applied && problem.empty()) {
                problem = fmt::format("the unit could not be put into the {} slot", action.slot);
            }
        }
    }
    if (!event.applied) {
        if (problem.empty()) {
            problem = "not applied";
        }
        engine::Log::Warning(fmt::format("Recording action {} ({}) not applied: {}", action.pointer,
                                         event.action, problem));
        event.detail = problem;
    }
    events_.Record(std::move(event));
}

bool ActionPerformer::Invoke(const RecordedAction& action, engine::GameObject& object,
                             std::string& problem) {
    const scenefile::TypeInfo* type = registry_.Find(action.component);
    if (type == nullptr) {
        problem = fmt::format("no component type \"{}\"", action.component);
        return false;
    }
    for (const auto& owned : object.Components()) {
        engine::Component& component = *owned;
        if (component.IsDestroyed() || std::type_index(typeid(component)) != type->type) {
            continue;
        }
        if (component.InvokeOperation(action.operation, action.argument)) {
            return true;
        }
        problem = fmt::format("{} has no operation \"{}\"", action.component, action.operation);
        return false;
    }
    problem = fmt::format("\"{}\" has no {}", action.object, action.component);
    return false;
}

}  // namespace sim
