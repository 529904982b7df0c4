#pragma once
// Carries out a recording's timed actions on the running scene: "invoke" calls a component's
// named operation (found by its registered type name on the named object), "setActive" switches
// an object on or off, "setEnabled" a component or a unit, "setTimeScale" sets the scene clock's
// time scale, and "setUnit" and "configureUnit" go to the binding that knows characters. Each
// action is recorded in the event log as applied or not; one that cannot be applied also writes
// a warning to the engine log, since the recording's author must fix it.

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
// Switches the unit in a slot off or on.
using UnitEnabler = std::function<bool(engine::GameObject& object, std::string_view slot,
                                       bool enabled, std::string& error)>;

// What the character binding does with units; each may be empty (not in this build).
struct UnitActions {
    UnitSetter set;
    UnitConfigurer configure;
    UnitEnabler enable;
};

class ActionPerformer : public ActionSink {
public:
    ActionPerformer(engine::Scene& scene, const scenefile::TypeRegistry& registry, EventLog& events,
                    UnitActions units)
        : scene_(scene), registry_(registry), events_(events), units_(std::move(units)) {}

    void Perform(const RecordedAction& action) override;

private:
    // Each sets the event's detail and returns whether the action was applied.
    bool Invoke(const RecordedAction& action, engine::GameObject& object, std::string& detail);
    bool SetEnabled(const RecordedAction& action, engine::GameObject& object, std::string& detail);
    bool ForUnits(const RecordedAction& action, engine::GameObject& object, std::string& detail);
    std::string NoObject(const std::string& path) const;

    engine::Scene& scene_;
    const scenefile::TypeRegistry& registry_;
    EventLog& events_;
    UnitActions units_;
};

}  // namespace sim
