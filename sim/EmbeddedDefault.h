#pragma once
// The default run compiled into the binary: the playground scene and the tour recording, as
// kept under scenes/ in the source tree.

#include <string_view>

namespace sim {

struct EmbeddedDefault {
    static std::string_view PlaygroundScene();
    static std::string_view TourRecording();
    // Names for messages.
    static constexpr std::string_view kSceneName = "playground.json (embedded)";
    static constexpr std::string_view kRecordingName = "tour.json (embedded)";
};

}  // namespace sim
