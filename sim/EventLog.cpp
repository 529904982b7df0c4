/*
 * Stamps events with the current time and frame, keeps them in order, counts them and writes them
 * as JSON lines. Record uses the stamp last set, so events recorded between two SetStamp calls
 * share one. For output, AppendJsonLine writes time, frame and event name, then visits the variant
 * with FieldWriter to add the fields of that kind; JsonLine, AppendJsonLines and WriteJsonLines
 * all end in it. A new kind in EventData needs an overload in both FieldWriter and NameOf, or the
 * visits do not compile.
 */
#include "sim/EventLog.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include "sim/FloatText.h"

namespace sim {

namespace {

// The result becomes the event's name in the log, not a field of it, so focus, blur and interact
// appear as three separate event names. The last return is reached only for a value outside the
// enumerators.
std::string_view PhaseName(InteractionPhase phase) {
    switch (phase) {
        case InteractionPhase::Focus:
            return "focus";
        case InteractionPhase::Blur:
            return "blur";
        case InteractionPhase::Interact:
            return "interact";
    }
    return "focus";
}

std::string_view InputPhaseName(InputPhase phase) {
    switch (phase) {
        case InputPhase::Start:
            return "start";
        case InputPhase::Cancel:
            return "cancel";
        case InputPhase::Perform:
            return "perform";
    }
    return "start";
}

// Appends `,"key":` so each field writer only adds its value.
void Key(std::string& out, std::string_view key) {
    // The comma is written unconditionally, so another member must already stand before it;
    // AppendJsonLine writes time and frame before its first call.
    out += ',';
    AppendJsonString(out, key);
    out += ':';
}

// Adds the fields of one event kind to an object that AppendJsonLine has opened and will close.
// The order of the calls is the order of the fields in the output. It holds a reference to the
// caller's string, so it must not outlive that string.
struct FieldWriter {
    std::string& out;

    void operator()(const LandingEvent& event) {
        Key(out, "position");
        AppendJsonVector(out, event.position);
        Key(out, "verticalSpeed");
        AppendJsonFloat(out, event.verticalSpeed);
    }
    void operator()(const JumpEvent& event) {
        Key(out, "position");
        AppendJsonVector(out, event.position);
    }
    void operator()(const TeleportEvent& event) {
        Key(out, "from");
        AppendJsonVector(out, event.from);
        Key(out, "to");
        AppendJsonVector(out, event.to);
    }
    // The phase is not written here, since NameOf already gives it as the event name.
    void operator()(const InteractionEvent& event) {
        Key(out, "hand");
        AppendJsonString(out, event.hand);
        Key(out, "interactor");
        AppendJsonString(out, event.interactor);
        Key(out, "object");
        AppendJsonString(out, event.object);
        Key(out, "position");
        AppendJsonVector(out, event.position);
    }
    void operator()(const HapticEvent& event) {
        Key(out, "device");
        AppendJsonString(out, DeviceName(event.device));
        Key(out, "amplitude");
        AppendJsonFloat(out, event.amplitude);
        Key(out, "duration");
        AppendJsonFloat(out, event.duration);
    }
    void operator()(const SnapStepEvent& event) {
        Key(out, "axis");
        AppendJsonString(out, event.axis);
        Key(out, "degrees");
        AppendJsonFloat(out, event.degrees);
    }
    void operator()(const RollToggleEvent& event) {
        Key(out, "roll");
        out += event.roll ? "true" : "false";
    }
    void operator()(const ResetEvent& event) {
        Key(out, "what");
        AppendJsonString(out, event.what);
    }
    void operator()(const LogEvent& event) {
        Key(out, "level");
        AppendJsonString(out, engine::LogLevelName(event.level));
        Key(out, "text");
        AppendJsonString(out, event.text);
    }
    // The connected flag shows only in the event name, connect or disconnect.
    void operator()(const DeviceEvent& event) {
        Key(out, "device");
        AppendJsonString(out, DeviceName(event.device));
    }
    void operator()(const ActionEvent& event) {
        Key(out, "action");
        AppendJsonString(out, event.action);
        Key(out, "object");
        AppendJsonString(out, event.object);
        Key(out, "applied");
        out += event.applied ? "true" : "false";
        Key(out, "detail");
        AppendJsonString(out, event.detail);
    }
    void operator()(const ActiveEvent& event) {
        Key(out, "object");
        AppendJsonString(out, event.object);
        Key(out, "active");
        out += event.active ? "true" : "false";
    }
    void operator()(const TextEvent& event) {
        Key(out, "object");
        AppendJsonString(out, event.object);
        Key(out, "text");
        AppendJsonString(out, event.text);
    }
    void operator()(const RayEvent& event) {
        Key(out, "hand");
        AppendJsonString(out, event.hand);
        Key(out, "ray");
        AppendJsonString(out, event.ray);
    }
    void operator()(const TargetEvent& event) {
        Key(out, "object");
        AppendJsonString(out, event.object);
        Key(out, "priority");
        // Without a target the priority is null, which keeps it apart from a target whose priority
        // really is 0.
        if (event.object.empty()) {
            out += "null";
        } else {
            AppendJsonFloat(out, event.priority);
        }
    }
    // Unlike an interaction, an input event has the same name in each phase, so the phase needs
    // its own field.
    void operator()(const InputEvent& event) {
        Key(out, "phase");
        AppendJsonString(out, InputPhaseName(event.phase));
        Key(out, "object");
        AppendJsonString(out, event.object);
        Key(out, "component");
        AppendJsonString(out, event.component);
        Key(out, "setting");
        AppendJsonString(out, event.setting);
        Key(out, "source");
        AppendJsonString(out, event.source);
    }
};

struct NameOf {
    std::string_view operator()(const LandingEvent&) { return "landing"; }
    std::string_view operator()(const JumpEvent&) { return "jump"; }
    std::string_view operator()(const TeleportEvent&) { return "teleport"; }
    std::string_view operator()(const InteractionEvent& event) { return PhaseName(event.phase); }
    std::string_view operator()(const HapticEvent&) { return "haptic"; }
    std::string_view operator()(const SnapStepEvent&) { return "snapStep"; }
    std::string_view operator()(const RollToggleEvent&) { return "rollToggle"; }
    std::string_view operator()(const ResetEvent&) { return "reset"; }
    std::string_view operator()(const LogEvent&) { return "log"; }
    std::string_view operator()(const DeviceEvent& event) {
        return event.connected ? "connect" : "disconnect";
    }
    std::string_view operator()(const ActionEvent&) { return "action"; }
    std::string_view operator()(const ActiveEvent&) { return "active"; }
    std::string_view operator()(const TextEvent&) { return "text"; }
    std::string_view operator()(const RayEvent&) { return "ray"; }
    std::string_view operator()(const TargetEvent&) { return "target"; }
    std::string_view operator()(const InputEvent&) { return "input"; }
};

}  // namespace

std::string_view EventName(const EventData& data) {
    return std::visit(NameOf{}, data);
}

// Takes the data by value and moves it on, so the strings of a temporary are not copied on their
// way into the log.
void EventLog::Record(EventData data) {
    Event event;
    event.time = time_;
    event.frame = frame_;
    event.data = std::move(data);
    events_.push_back(std::move(event));
}

std::size_t EventLog::CountInteractions(InteractionPhase phase) const {
    std::size_t count = 0;
    for (const Event& event : events_) {
        const auto* interaction = std::get_if<InteractionEvent>(&event.data);
        // The null test must come first, as get_if gives null for events of other kinds. && binds
        // tighter than ?:, so the whole condition picks 1 or 0.
        count += interaction != nullptr && interaction->phase == phase ? 1 : 0;
    }
    return count;
}

std::size_t EventLog::CountLogLines(engine::LogLevel level) const {
    std::size_t count = 0;
    for (const Event& event : events_) {
        const auto* line = std::get_if<LogEvent>(&event.data);
        count += line != nullptr && line->level == level ? 1 : 0;
    }
    return count;
}

namespace {

// An object Door switched on at time 0.5 in frame 12 gives
// {"time":0.5,"frame":12,"event":"active","object":"Door","active":true}. No line break is added
// here; AppendJsonLines does that.
void AppendJsonLine(std::string& out, const Event& event) {
    out += "{\"time\":";
    AppendJsonFloat(out, event.time);
    fmt::format_to(std::back_inserter(out), FMT_COMPILE(",\"frame\":{}"), event.frame);
    Key(out, "event");
    AppendJsonString(out, EventName(event.data));
    std::visit(FieldWriter{out}, event.data);
    out += '}';
}

}  // namespace

std::string EventLog::JsonLine(const Event& event) {
    std::string out;
    AppendJsonLine(out, event);
    return out;
}

void EventLog::AppendJsonLines(std::string& out) const {
    for (const Event& event : events_) {
        AppendJsonLine(out, event);
        out += '\n';
    }
}

void EventLog::WriteJsonLines(std::ostream& out) const {
    // The stream gets a single write holding the whole log, so the full text is in memory first.
    // An empty log writes zero characters.
    std::string lines;
    AppendJsonLines(lines);
    out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
}

}  // namespace sim
