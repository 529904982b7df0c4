#pragma once
// Shows a list of objects one after another, each for its own seconds of game time, once in
// its life: enabling starts (or resumes) the sequence, disabling stops it and hides all.
// The engine calls OnEnable and OnDisable; the sequence runs as a timed routine.

#include <vector>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/Routine.h"
#include "tovra/scene/ActivatableObject.h"

namespace tovra {

class TextRoller : public engine::Component {
public:
    std::vector<ActivatableObject> objectsToActivate;
    // The entry being shown or shown next; never rewound, so an interrupted entry is shown
    // again in full on the next enable.
    int currentIndex = 0;

    void DescribeSettings(engine::SettingsVisitor& settings) override;

    void OnEnable() override;
    void OnDisable() override;

    engine::Routine ActivateObjectsInSequence();

    bool HoldsRoutine() const { return static_cast<bool>(routine_); }

private:
    void DeactivateAll();

    engine::RoutineHandle routine_;
};

}  // namespace tovra
