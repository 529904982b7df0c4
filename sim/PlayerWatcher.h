#pragma once
// Watches the scene's player rig after each frame for what a test of the player wants to see
// change: which ray of each hand is on ("ray" events: the pointing ray, the teleport ray or
// none; the first frame gives each hand's starting state) and the target the character's
// interaction unit chose with its priority ("target" events, whenever the target changes).

#include <array>
#include <memory>
#include <string>

#include "sim/FrameObserver.h"
#include "tovra/platform/engine/Object.h"

namespace characters {
class Character;
class IInteractive;
}  // namespace characters
namespace tovra {
class TovraCharacter;
class TovraInteractorManager;
}  // namespace tovra
namespace xr {
class ActionBasedController;
}

namespace sim {

class EventLog;

class PlayerWatcher : public FrameObserver {
public:
    // nullptr when the scene has no player rig with a character.
    static std::unique_ptr<PlayerWatcher> Attach(engine::Scene& scene, EventLog& events);

    PlayerWatcher(EventLog& events, tovra::TovraCharacter& rig, characters::Character& character);

    void AfterFrame(engine::Scene& scene) override;

private:
    void WatchRays();
    const tovra::TovraInteractorManager* Bridge(std::size_t hand,
                                                const xr::ActionBasedController* controller);
    void WatchTarget(engine::Scene& scene);

    EventLog& events_;
    engine::Ref<tovra::TovraCharacter> rig_;
    engine::Ref<characters::Character> character_;
    // Left, right; empty until the first frame.
    std::array<std::string, 2> rays_;
    // Each hand's ray bridge as last found.
    std::array<engine::Ref<const tovra::TovraInteractorManager>, 2> bridges_;
    const characters::IInteractive* target_ = nullptr;
};

}  // namespace sim
