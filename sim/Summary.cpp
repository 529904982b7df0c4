/*
 * Gathers the figures of a run and writes them in two forms. From copies the totals out of the
 * history and the event log; the times and the trace hash are left at their defaults there, for
 * the caller to set before writing. Json gives the machine-readable form with a fixed key order,
 * Table the rounded one for reading. Neither changes the summary.
 */
#include "sim/Summary.h"

#include <iterator>

#include <fmt/format.h>

#include "sim/EventLog.h"
#include "sim/FloatText.h"
#include "sim/TraceHistory.h"

namespace sim {

Summary Summary::From(const TraceHistory& history, const EventLog& events) {
    Summary summary;
    summary.frames = static_cast<std::int64_t>(history.Frames());
    summary.distanceMetres = history.DistanceMetres();
    summary.maxHorizontalSpeed = history.MaximumHorizontalSpeed();
    summary.finalPosition = history.FinalPosition();
    summary.jumps = static_cast<std::int64_t>(events.Count<JumpEvent>());
    summary.landings = static_cast<std::int64_t>(events.Count<LandingEvent>());
    summary.teleports = static_cast<std::int64_t>(events.Count<TeleportEvent>());
    summary.focusEvents =
        static_cast<std::int64_t>(events.CountInteractions(InteractionPhase::Focus));
    summary.interactEvents =
        static_cast<std::int64_t>(events.CountInteractions(InteractionPhase::Interact));
    summary.hapticImpulses = static_cast<std::int64_t>(events.Count<HapticEvent>());
    summary.logWarnings =
        static_cast<std::int64_t>(events.CountLogLines(engine::LogLevel::Warning));
    summary.logErrors = static_cast<std::int64_t>(events.CountLogLines(engine::LogLevel::Error));
    return summary;
}

std::string Summary::Json() const {
    std::string out = "{\n";
    // Puts quotes round the key but none round the value, so a value must arrive as finished JSON
    // text. `last` drops the comma, which JSON does not allow after the final entry.
    auto field = [&](std::string_view key, std::string_view value, bool last = false) {
        fmt::format_to(std::back_inserter(out), "  \"{}\": {}{}\n", key, value, last ? "" : ",");
    };
    // Narrows to float before writing, so about seven significant digits survive: 16777217 would
    // come out as 16777216.
    auto number = [](double value) {
        std::string text;
        AppendJsonFloat(text, static_cast<float>(value));
        return text;
    };
    field("frames", fmt::format("{}", frames));
    field("simulated_seconds", number(simulatedSeconds));
    // The one wall-clock figure of a run: kept out of the trace and the event log, which must
    // be identical from run to run.
    field("wall_seconds", fmt::format("{:.6f}", wallSeconds));
    field("frame_wall_seconds", fmt::format("{:.6f}", frameWallSeconds));
    field("distance_m", number(distanceMetres));
    field("max_horizontal_speed_mps", number(maxHorizontalSpeed));
    field("jumps", fmt::format("{}", jumps));
    field("landings", fmt::format("{}", landings));
    field("teleports", fmt::format("{}", teleports));
    field("focus_events", fmt::format("{}", focusEvents));
    field("interact_events", fmt::format("{}", interactEvents));
    field("haptic_impulses", fmt::format("{}", hapticImpulses));
    field("log_warnings", fmt::format("{}", logWarnings));
    field("log_errors", fmt::format("{}", logErrors));
    std::string position;
    AppendJsonVector(position, finalPosition);
    field("final_position", position);
    std::string hash;
    AppendJsonString(hash, traceSha256);
    // Must remain the final call, as it is the one that leaves out the comma; a new field belongs
    // above it.
    field("trace_sha256", hash, true);
    out += "}\n";
    return out;
}

std::string Summary::Table() const {
    std::string out;
    // The name is padded to 22 characters so that the values line up. The longest name here, "log
    // warnings / errors", has 21; one above 22 would push its value out of the column.
    auto row = [&](std::string_view name, const std::string& value) {
        fmt::format_to(std::back_inserter(out), "  {:<22} {}\n", name, value);
    };
    row("frames", fmt::format("{}", frames));
    row("simulated", fmt::format("{:.2f} s", simulatedSeconds));
    // 60 simulated seconds in half a second of wall time read "0.500 s (120x real time)". With no
    // wall time measured, SpeedUp gives 0 and the row ends in "(0x real time)".
    row("wall clock", fmt::format("{:.3f} s ({:.0f}x real time)", wallSeconds, SpeedUp()));
    row("distance", fmt::format("{:.2f} m", distanceMetres));
    row("top horizontal speed", fmt::format("{:.2f} m/s", maxHorizontalSpeed));
    row("jumps / landings", fmt::format("{} / {}", jumps, landings));
    row("teleports", fmt::format("{}", teleports));
    row("focus / interact", fmt::format("{} / {}", focusEvents, interactEvents));
    row("haptic impulses", fmt::format("{}", hapticImpulses));
    row("log warnings / errors", fmt::format("{} / {}", logWarnings, logErrors));
    // Three decimals are for reading; Json writes the position through AppendJsonVector instead.
    row("final position",
        fmt::format("({:.3f}, {:.3f}, {:.3f})", finalPosition.x, finalPosition.y, finalPosition.z));
    row("trace sha256", traceSha256);
    return out;
}

}  // namespace sim
