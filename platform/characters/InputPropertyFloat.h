#pragma once
// A unit's float input slot: wraps one float source and reads it (0 without a source).

#include "tovra/platform/characters/InputProperty.h"
#include "tovra/platform/characters/InputValueFloatBase.h"

namespace characters {

class InputPropertyFloat : public InputProperty<InputValueFloatBase> {
public:
    using InputProperty::InputProperty;

    float Read() { return m_Source ? m_Source->Read() : 0.0f; }
};

}  // namespace characters
