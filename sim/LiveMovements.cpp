/*
 * Turns a way of moving into the recording actions that switch the player to it, kept as JSON text
 * and parsed on first use. Actions and Next both treat the enum value as a position from 0, so the
 * enumerators, the parsed array and kLiveMovementCount must stay in step. Every list sets flying
 * and both gravities besides the player unit, so a switch doesn't depend on which movement was
 * active before.
 */
#include "sim/LiveMovements.h"

#include <array>

namespace sim {

namespace {

// Walking restores what flying changed (gravity, the driver's flying); the units' settings are
// those of the playground's player.
constexpr std::string_view kWalk = R"([
  {"action": "setUnit", "object": "Player", "slot": "player",
   "unit": {"type": "UnitPlayerXRStandardMovement",
            "movementInput": {"type": "InputValueXRControllerJoystick", "controller": "Left"},
            "jumpInput": {"type": "InputXRButtonPress", "m_Button": "PrimaryButton"},
            "crouchInput": {"type": "InputXRButtonPress", "m_Button": "SecondaryButton"},
            "directionController": "Player/Camera Offset/Main Camera"}},
  {"action": "configureUnit", "object": "Player", "slot": "driver", "settings": {"flying": false}},
  {"action": "configureUnit", "object": "Player", "slot": "motion",
   "settings": {"m_GravityUpwards": -9.81, "m_GravityDownwards": -9.81}}
])";

// Flying and the gravities are set here too because the switch may come from flying, which leaves
// flying on and both gravities at 0.
constexpr std::string_view kTeleport = R"([
  {"action": "configureUnit", "object": "Player", "slot": "driver", "settings": {"flying": false}},
  {"action": "configureUnit", "object": "Player", "slot": "motion",
   "settings": {"m_GravityUpwards": -9.81, "m_GravityDownwards": -9.81}},
  {"action": "setUnit", "object": "Player", "slot": "player",
   "unit": {"type": "UnitPlayerXRTeleportMovement",
            "teleportAimHand": "Player/Camera Offset/Right Controller#TovraInteractorManager"}}
])";

// Whatever this list changes outside the player unit has to be set back by the other two, or it
// outlasts the next switch.
constexpr std::string_view kFly = R"([
  {"action": "configureUnit", "object": "Player", "slot": "driver", "settings": {"flying": true}},
  {"action": "configureUnit", "object": "Player", "slot": "motion",
   "settings": {"m_GravityUpwards": 0, "m_GravityDownwards": 0}},
  {"action": "setUnit", "object": "Player", "slot": "player",
   "unit": {"type": "UnitPlayerXRFlyingMovement",
            "movementInput": {"type": "InputValueXRControllerJoystick", "controller": "Left"},
            "heaveUpInput": {"type": "InputXRButtonHeld", "m_Button": "PrimaryButton"},
            "heaveDownInput": {"type": "InputXRButtonHeld", "m_Button": "SecondaryButton"},
            "directionController": "Player/Camera Offset/Main Camera",
            "noclip": true, "colliders": ["Level/Wall#BoxCollider"]}}
])";

}  // namespace

std::string_view LiveMovements::Name(LiveMovement movement) {
    switch (movement) {
        case LiveMovement::Walk:
            return "walk";
        case LiveMovement::Teleport:
            return "teleport";
        case LiveMovement::Fly:
            return "fly";
    }
    // Reached only by a value outside the enumerators.
    return "walk";
}

const nlohmann::json& LiveMovements::Actions(LiveMovement movement) {
    // Parsed once, at the first call; malformed text throws there, not at start-up. The entries
    // follow the order of the enumerators.
    static const std::array<nlohmann::json, kLiveMovementCount> actions = {
        nlohmann::json::parse(kWalk), nlohmann::json::parse(kTeleport),
        nlohmann::json::parse(kFly)};
    return actions[static_cast<std::size_t>(movement)];
}

// Wraps by the count: Fly is 2, and (2 + 1) % 3 gives 0, Walk.
LiveMovement LiveMovements::Next(LiveMovement movement) {
    return static_cast<LiveMovement>((static_cast<int>(movement) + 1) % kLiveMovementCount);
}

}  // namespace sim
