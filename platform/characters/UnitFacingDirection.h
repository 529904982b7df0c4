#pragma once
// The framework's plain facing unit: the character faces where its motion unit moves it (the
// move direction, flattened). The slot's default on a new character.

#include "tovra/platform/characters/UnitFacing.h"

namespace characters {

class UnitFacingDirection : public UnitFacing {
public:
    engine::Vector3 GetDefaultDirection() override;
    std::string ToString() const override { return "Motion Direction"; }
};

}  // namespace characters
