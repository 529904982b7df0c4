#pragma once
// The engine log: information, warning and error lines go to every registered sink, or to
// standard error when no sink is registered. Tests capture lines with LogCapture.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

class Log {
public:
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
};

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// Records every line written while it lives; while any capture lives nothing reaches stderr.
class LogCapture : public LogSink {
public:
    LogCapture() { Log::AddSink(this); }
    ~LogCapture() override { Log::RemoveSink(this); }

    void Write(LogLevel level, std::string_view line) override {
        lines.push_back(LogLine{level, std::string(line)});
    }

    std::vector<std::string> Texts() const;
    std::size_t Count(std::string_view text) const;
    void Clear() { lines.clear(); }

    std::vector<LogLine> lines;
};

}  // namespace engine
