#pragma once
// Reads a recording file (format in sim/RECORDING.md) into a Recording. A bad file gives no
// recording and every error found, each with its JSON pointer and what was expected and found;
// nothing throws. Called by the runner and by `tovra-sim check`.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "sim/FileError.h"
#include "sim/Recording.h"

namespace scenefile {
class TypeRegistry;
}

namespace sim {

class RecordingLoader {
public:
    // The longest recording accepted: a day. Longer ones are surely a typo.
    static constexpr double kMaximumDuration = 86400.0;
    // The fastest a setTimeScale action may run the scene clock.
    static constexpr double kHighestTimeScale = 100.0;

    // With a registry, the component and unit type names in actions must be registered.
    explicit RecordingLoader(const scenefile::TypeRegistry* registry = nullptr)
        : registry_(registry) {}

    std::optional<Recording> Load(std::string_view text, const std::string& file,
                                  FileErrors& errors) const;
    std::optional<Recording> LoadFile(const std::filesystem::path& path, FileErrors& errors) const;
    // A document already parsed (check reads a file once to tell scenes from recordings).
    std::optional<Recording> LoadDocument(const nlohmann::json& document, const std::string& file,
                                          FileErrors& errors) const;

private:
    const scenefile::TypeRegistry* registry_;
};

}  // namespace sim
