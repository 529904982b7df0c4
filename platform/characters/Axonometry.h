#pragma once
// The axonometry rule of a driver or facing unit: how translations and positions are projected
// for a fixed-view game (for example, kept on a plane). The rule made by default projects
// nothing; a derived rule overrides either step. Drivers call it in their physics step.

#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/engine/Reflectable.h"

namespace characters {

class UnitDriver;

class Axonometry : public engine::Reflectable {
public:
    Axonometry() = default;
    ~Axonometry() override = default;

    // The translation (a velocity or an acceleration) the driver should apply instead.
    virtual engine::Vector3 ProcessTranslation(UnitDriver& driver, engine::Vector3 translation) {
        (void)driver;
        return translation;
    }

    // The position the character's root should hold instead.
    virtual engine::Vector3 ProcessPosition(UnitDriver& driver, engine::Vector3 position) {
        (void)driver;
        return position;
    }
};

}  // namespace characters
