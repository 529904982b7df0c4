#pragma once
// What happened during a run, in order, each stamped with the scene time and frame: the
// player's landings, jumps, teleports, focus/blur/interact, haptic impulses, snap steps, roll
// toggles and resets, ray switches and interaction targets (recorded by whoever binds the
// player), objects switched on and off, text label changes and input events of listened-to
// sources (the scene watchers), device connections and recorded actions (the recording
// player), and every engine log line (LogRecorder). Written out as
// events.jsonl; counted for the summary; drawn on the map.

#include <cstdint>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "sim/Devices.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Maths.h"

namespace sim {

struct LandingEvent {
    engine::Vector3 position{0, 0, 0};
    // Vertical speed just before touching down (negative when falling).
    float verticalSpeed = 0;
};

struct JumpEvent {
    engine::Vector3 position{0, 0, 0};
};

struct TeleportEvent {
    engine::Vector3 from{0, 0, 0};
    engine::Vector3 to{0, 0, 0};
};

enum class InteractionPhase { Focus, Blur, Interact };

struct InteractionEvent {
    InteractionPhase phase = InteractionPhase::Focus;
    // "left" or "right", or empty when the source is not a hand.
    std::string hand;
    // The hand's interactor that brought it: "direct", "ray" or "ui"; empty when not known.
    std::string interactor;
    // Path of the interactive's object in the scene.
    std::string object;
    engine::Vector3 position{0, 0, 0};
};

struct HapticEvent {
    Device device = Device::RightHand;
    float amplitude = 0;
    float duration = 0;
};

struct SnapStepEvent {
    // "yaw", "pitch" or "roll".
    std::string axis;
    float degrees = 0;
};

struct RollToggleEvent {
    bool roll = false;
};

struct ResetEvent {
    // What was reset ("rotation", ...).
    std::string what;
};

struct LogEvent {
    engine::LogLevel level = engine::LogLevel::Info;
    std::string text;
};

struct DeviceEvent {
    Device device = Device::Head;
    bool connected = false;
};

struct ActionEvent {
    std::string action;
    std::string object;
    bool applied = false;
    // Unit type, "Component.Operation", or why it was not applied.
    std::string detail;
};

// An object's own active flag changed (seen after a frame).
struct ActiveEvent {
    std::string object;
    bool active = true;
};

// A text label shows another text (seen after a frame).
struct TextEvent {
    std::string object;
    std::string text;
};

// Which of a hand's rays is on: "ray" (pointing), "teleport" or "none".
struct RayEvent {
    std::string hand;
    std::string ray;
};

// The character's interaction unit chose another target (none: an empty object and no
// priority, written as null).
struct TargetEvent {
    std::string object;
    float priority = 0;
};

enum class InputPhase { Start, Cancel, Perform };

// A button input source that something listens to raised one of its events.
struct InputEvent {
    InputPhase phase = InputPhase::Start;
    // The object and component holding the source, and where the source sits among the
    // component's settings (a JSON pointer: "/player/jumpInput").
    std::string object;
    std::string component;
    std::string setting;
    // The source's registered type.
    std::string source;
};

using EventData =
    std::variant<LandingEvent, JumpEvent, TeleportEvent, InteractionEvent, HapticEvent,
                 SnapStepEvent, RollToggleEvent, ResetEvent, LogEvent, DeviceEvent, ActionEvent,
                 ActiveEvent, TextEvent, RayEvent, TargetEvent, InputEvent>;

struct Event {
    float time = 0;
    int frame = 0;
    EventData data;
};

// The "event" field of each kind in events.jsonl.
std::string_view EventName(const EventData& data);

class EventLog {
public:
    // Until the first SetStamp (while the scene loads), time and frame are 0.
    void SetStamp(float time, int frame) {
        time_ = time;
        frame_ = frame;
    }
    void Record(EventData data);
    // Makes room for `count` events, so that recording them from inside frames does not grow
    // the log then.
    void Reserve(std::size_t count) { events_.reserve(count); }

    const std::vector<Event>& Events() const { return events_; }

    template <class T>
    std::size_t Count() const {
        std::size_t count = 0;
        for (const Event& event : events_) {
            count += std::holds_alternative<T>(event.data) ? 1 : 0;
        }
        return count;
    }
    std::size_t CountInteractions(InteractionPhase phase) const;
    std::size_t CountLogLines(engine::LogLevel level) const;

    // One JSON object a line, fields in a fixed order, floats in shortest round-trip text.
    static std::string JsonLine(const Event& event);
    // Every event's line, each with its line break, after what `out` holds: the lines are
    // written into one string, not each into its own and then through a stream.
    void AppendJsonLines(std::string& out) const;
    void WriteJsonLines(std::ostream& out) const;

private:
    float time_ = 0;
    int frame_ = 0;
    std::vector<Event> events_;
};

}  // namespace sim
