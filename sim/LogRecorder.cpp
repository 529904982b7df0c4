/*
 * Registers with the engine log on construction, turns each line into an event, and unregisters on
 * destruction.
 */
#include "sim/LogRecorder.h"

namespace sim {

LogRecorder::LogRecorder(EventLog& events) : events_(events) {
    engine::Log::AddSink(this);
}

LogRecorder::~LogRecorder() {
    engine::Log::RemoveSink(this);
}

void LogRecorder::Write(engine::LogLevel level, std::string_view line) {
    events_.Record(LogEvent{level, std::string(line)});
}

}  // namespace sim
