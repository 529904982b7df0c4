#pragma once
// Records every engine log line into the run's event log, stamped with the scene time, for as
// long as it lives. While it lives, lines no longer reach standard error.

#include "sim/EventLog.h"
#include "tovra/platform/engine/Log.h"

namespace sim {

class LogRecorder : public engine::LogSink {
public:
    explicit LogRecorder(EventLog& events);
    ~LogRecorder() override;
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    void Write(engine::LogLevel level, std::string_view line) override;

private:
    EventLog& events_;
};

}  // namespace sim
