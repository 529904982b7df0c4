#pragma once
// Records the start, cancel and perform events of the button input sources that something in
// the scene listens to (a unit's jump button, a Trigger's press), as "input" events naming the
// object, the component and where the source sits among its settings. Sources are found by
// walking every component's settings after the first frame (when units have registered their
// handlers) and again whenever objects come or go or a character's units change.

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "sim/FrameObserver.h"
#include "tovra/platform/engine/Object.h"

namespace characters {
class Character;
class InputButtonBase;
class Unit;
}  // namespace characters
namespace scenefile {
class TypeRegistry;
}

namespace sim {

class EventLog;

class InputEventWatcher : public FrameObserver {
public:
    InputEventWatcher(EventLog& events, const scenefile::TypeRegistry& registry);
    ~InputEventWatcher() override;
    InputEventWatcher(const InputEventWatcher&) = delete;
    InputEventWatcher& operator=(const InputEventWatcher&) = delete;

    void AfterFrame(engine::Scene& scene) override;

    struct Hook;

private:
    // What a character's slots hold, and whether each unit runs: a change means new sources.
    struct CharacterUnits {
        engine::Ref<characters::Character> character;
        std::array<const characters::Unit*, 5> units{};
        std::array<bool, 5> enabled{};
    };

    bool UnitsChanged() const;
    void Scan(engine::Scene& scene);

    EventLog& events_;
    const scenefile::TypeRegistry& registry_;
    // Hooks live in the sources' handlers; a hook that expired went with its source.
    std::unordered_map<const characters::InputButtonBase*, std::weak_ptr<Hook>> hooks_;
    // Read by the handlers, which may outlive this watcher inside sources that live on.
    std::shared_ptr<bool> recording_;
    std::vector<CharacterUnits> characters_;
    std::size_t objectCount_ = 0;
    bool scanned_ = false;
};

}  // namespace sim
