/*
 * Sends each line to the registered sinks in the order they were added, or to standard error when
 * there are none. The list holds plain pointers and owns nothing, so a sink must be removed before
 * it is destroyed, as LogCapture does in its destructor.
 */
#include "tovra/platform/engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

std::vector<LogSink*>& Sinks() {
    // Built on first use, so logging during static initialisation finds a ready list.
    static std::vector<LogSink*> sinks;
    return sinks;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view line) {
    auto& sinks = Sinks();
    if (sinks.empty()) {
        // The view need not end in a null character, so its length bounds the print.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()),
                     line.data());
        return;
    }
    for (LogSink* sink : sinks) {
        sink->Write(level, line);
    }
}

void Log::AddSink(LogSink* sink) {
    Sinks().push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    std::erase(Sinks(), sink);
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> texts;
    for (const LogLine& line : lines) {
        texts.push_back(line.text);
    }
    return texts;
}

std::size_t LogCapture::Count(std::string_view text) const {
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [text](const LogLine& line) { return line.text == text; }));
}

}  // namespace engine
