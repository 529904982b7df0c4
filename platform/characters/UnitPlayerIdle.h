#pragma once
// A player unit that requests nothing: for characters that nobody steers, and the slot's
// default on a new character.

#include "tovra/platform/characters/UnitPlayer.h"

namespace characters {

class UnitPlayerIdle : public UnitPlayer {
public:
    std::string ToString() const override { return "Idle"; }
};

}  // namespace characters
