#pragma once
// A unit's two-component input slot: wraps one vector source (a stick) and reads it ((0, 0)
// without a source).

#include "tovra/platform/characters/InputProperty.h"
#include "tovra/platform/characters/InputValueVector2Base.h"

namespace characters {

class InputPropertyVector2 : public InputProperty<InputValueVector2Base> {
public:
    using InputProperty::InputProperty;

    engine::Vector2 Read() { return m_Source ? m_Source->Read() : engine::Vector2(0.0f); }
};

}  // namespace characters
