#pragma once
// Carries out a recording's timed actions on the running scene: "invoke" calls a component's
// named operation (found by its registered type name on the named object), "setUnit" hands the
// unit to the binding that knows characters. Each action is recorded in the event log as
// applied or not; one that cannot be applied also writes a warning to the engine log, since
// the recording's author must fix it.

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sim/RecordingPlayer.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace scenefile {
class TypeRegistry;
}

namespace sim {

class EventLog;

using UnitSetter = std::function<bool(engine::GameObject& object, std::string_view slot,
                                      const nlohmann::json& unit, std::string& error)>;
// Applies settings to the unit in a slot, then calls its named operation when one is given.
using UnitConfigurer = std::function<bool(
    engine::GameObject& object, std::string_view slot, const nlohmann::json& settings,
    std::string_view operation, std::string_view argument, std::string& error)>;

class ActionPerformer : public ActionSink {
public:
    ActionPerformer(engine::Scene& scene, const scenefile::TypeRegistry& registry, EventLog& events,
                    UnitSetter setUnit, UnitConfigurer configureUnit = {})
        : scene_(scene),
          registry_(registry),
          events_(events),
          setUnit_(std::move(setUnit)),
          configureUnit_(std::move(configureUnit)) {}

    void Perform(const RecordedAction& action) override;

private:
    bool Invoke(const RecordedAction& action, engine::GameObject& object, std::string& problem);

    engine::Scene& scene_;
    const scenefile::TypeRegistry& registry_;
    EventLog& events_;
    UnitSetter setUnit_;
    UnitConfigurer configureUnit_;
};

}  // namespace sim
