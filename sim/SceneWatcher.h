#pragma once
// Watches every object of a run's scene after each frame and records in the event log what
// changed: an object's own active flag ("active" events) and the text of a text label ("text"
// events). It compares with what it saw after the frame before, so a flag switched off and on
// within one frame is not seen; objects made during the run are watched from the frame after.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "sim/FrameObserver.h"
#include "tovra/platform/engine/Object.h"

namespace engine {
class GameObject;
}
namespace text {
class TextLabel;
}

namespace sim {

class EventLog;

class SceneWatcher : public FrameObserver {
public:
    // Takes the scene as it is now as the state changes are measured from.
    SceneWatcher(engine::Scene& scene, EventLog& events);

    void AfterFrame(engine::Scene& scene) override;

private:
    struct WatchedObject {
        engine::Ref<engine::GameObject> object;
        bool active = true;
    };
    struct WatchedLabel {
        engine::Ref<text::TextLabel> label;
        std::string text;
    };

    // Records the watched objects whose own flag differs from what was seen.
    void RecordSwitchedFlags(engine::Scene& scene);
    // Starts watching the objects (and labels) not watched yet.
    void TakeUpNewObjects(engine::Scene& scene);

    EventLog& events_;
    std::vector<WatchedObject> objects_;
    std::vector<WatchedLabel> labels_;
    std::unordered_set<const engine::GameObject*> known_;
    std::size_t objectCount_ = 0;
    std::uint64_t activeFlagVersion_ = 0;
};

}  // namespace sim
