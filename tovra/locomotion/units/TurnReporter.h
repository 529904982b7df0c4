#pragma once
// Lets tools follow what a turning unit does beyond moving the character: each snap step (axis
// and degrees), each roll-mode toggle and each reset to upright is raised as a turn report.
// The simulator's event log listens; nothing in the player reacts to it.

#include "tovra/platform/engine/Event.h"

namespace tovra {

struct TurnReport {
    enum class Kind { SnapStep, RollToggle, Reset };
    Kind kind = Kind::SnapStep;
    // SnapStep: "yaw", "pitch" or "roll".
    const char* axis = "";
    float degrees = 0.0f;
    // RollToggle: the new roll mode.
    bool roll = false;
};

class TurnReporter {
public:
    virtual ~TurnReporter() = default;

    engine::Event<const TurnReport&> turnReported;

protected:
    void ReportSnapStep(const char* axis, float degrees) {
        Report({TurnReport::Kind::SnapStep, axis, degrees, false});
    }
    void ReportRollToggle(bool roll) { Report({TurnReport::Kind::RollToggle, "", 0.0f, roll}); }
    void ReportReset() { Report({TurnReport::Kind::Reset, "", 0.0f, false}); }

private:
    void Report(const TurnReport& report) {
        if (turnReported.HasListeners()) {
            turnReported.Invoke(report);
        }
    }
};

}  // namespace tovra
