#pragma once
// The ways a live session's player can move, as the tour switches between them: walking (the
// playground's own unit), teleporting (the right stick aims the right hand's teleport ray) and
// flying (no gravity, through the wall). A switch is a short list of recording actions, so the
// session records it and its replay switches at the same frame.

#include <string_view>

#include <nlohmann/json.hpp>

namespace sim {

enum class LiveMovement { Walk, Teleport, Fly };
inline constexpr int kLiveMovementCount = 3;

class LiveMovements {
public:
    static std::string_view Name(LiveMovement movement);
    // The entries of a recording's "actions" that switch the player to `movement`, from any
    // other, without their "time".
    static const nlohmann::json& Actions(LiveMovement movement);
    // The one after `movement`, round again after the last.
    static LiveMovement Next(LiveMovement movement);
};

}  // namespace sim
