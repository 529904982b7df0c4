#pragma once
// The XR character's snap turning facing unit: turns the character about world up by a fixed
// angle, about the pivot's position, on the frame the stick's x leaves its dead zone; the stick
// must come back strictly inside the band before the next step. It turns the character itself,
// in place of the framework's facing pass; the unit kernel runs it in the facing slot.

#include <memory>
#include <string>

#include "tovra/locomotion/units/TurnReporter.h"
#include "tovra/platform/characters/Args.h"
#include "tovra/platform/characters/Axonometry.h"
#include "tovra/platform/characters/InputPropertyVector2.h"
#include "tovra/platform/characters/PropertyGetGameObject.h"
#include "tovra/platform/characters/UnitFacing.h"

namespace tovra {

class UnitFacingXRSnapTurn : public characters::UnitFacing, public TurnReporter {
public:
    UnitFacingXRSnapTurn();

    void OnUpdate() override;
    engine::Vector3 GetDefaultDirection() override { return engine::Vector3(0.0f); }

    characters::Axonometry* Axonometry() const override { return m_Axonometry.get(); }
    void SetAxonometry(std::unique_ptr<characters::Axonometry> rule) override {
        m_Axonometry = std::move(rule);
    }

    std::string ToString() const override { return "Input Direction"; }

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeConfigurationProblems(engine::ConfigurationProblems& problems) override;

    characters::InputPropertyVector2 m_Input;
    characters::PropertyGetGameObject pivot;
    float snapAngle = 15.0f;
    float snapDeadzone = 0.5f;
    std::unique_ptr<characters::Axonometry> m_Axonometry;

    engine::Vector2 inputLastFrame{0.0f, 0.0f};

private:
    characters::Args m_Args;
    bool reportedNoPivot_ = false;
};

}  // namespace tovra
