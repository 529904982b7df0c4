#pragma once
// Watches the scene's player for a run: samples the trace from the player rig and its
// character (root, body velocity, feet, grounded, motion height, facing, head and hands, the
// body collider's height and yaw, the body's drag, the motion unit's move direction and the
// player unit's input direction) and the model's humanoid bones, and
// records the player's landings, jumps, focus/blur/interact and teleports in the event log.
// Made by the player binding once the scene is loaded; destroyed before the scene, when it
// takes its handlers off the player's events.

#include <memory>
#include <vector>

#include "sim/TraceSource.h"
#include "tovra/embodiment/InteractionSource.h"
#include "tovra/locomotion/units/TurnReporter.h"
#include "tovra/platform/engine/Event.h"
#include "tovra/platform/engine/Object.h"

namespace characters {
class Character;
class IInteractive;
class UnitFacing;
}  // namespace characters
namespace engine {
class Scene;
class Transform;
}  // namespace engine
namespace physics {
class Rigidbody;
}
namespace tovra {
class TovraCharacter;
}
namespace xr {
class TeleportationProvider;
}

namespace sim {

class EventLog;

class PlayerProbe : public TraceSource {
public:
    // nullptr when the scene has no player rig with a character.
    static std::unique_ptr<PlayerProbe> Attach(engine::Scene& scene, EventLog& events);

    PlayerProbe(engine::Scene& scene, EventLog& events, tovra::TovraCharacter& rig,
                characters::Character& character);
    ~PlayerProbe() override;
    PlayerProbe(const PlayerProbe&) = delete;
    PlayerProbe& operator=(const PlayerProbe&) = delete;

    void Sample(engine::Scene& scene, float deltaTime, TraceSample& sample) override;
    void SampleBones(std::vector<BonePose>& bones) override;

private:
    void OnLand(float verticalSpeed);
    void OnJump(float force);
    void OnInteraction(int phase, characters::IInteractive* interactive,
                       tovra::InteractionSource source);
    // Follows the character's facing unit, which recordings may switch, for its turn reports.
    void FollowFacingUnit(characters::Character& character);
    void OnTurnReport(const tovra::TurnReport& report);

    engine::Scene& scene_;
    EventLog& events_;
    engine::Ref<tovra::TovraCharacter> rig_;
    engine::Ref<characters::Character> character_;
    engine::Ref<physics::Rigidbody> body_;
    engine::Ref<xr::TeleportationProvider> teleportation_;
    // Handlers by id, taken off again only while their owner still lives.
    engine::ListenerId land_ = 0, jump_ = 0, focus_ = 0, blur_ = 0, interact_ = 0, teleport_ = 0;
    bool haveInteraction_ = false;
    const characters::UnitFacing* followedFacing_ = nullptr;
    tovra::TurnReporter* turnReporter_ = nullptr;
    engine::ListenerId turn_ = 0;
    engine::Vector3 lastRoot_{0, 0, 0};
    bool haveLastRoot_ = false;
};

}  // namespace sim
