#pragma once
// The XR character's smooth turning facing unit: answers the framework's default-direction query
// with the thumbstick's direction taken relative to a pivot's orientation (each axis scaled by
// the sensitivity and dead-zoned on its own, then flattened). The framework's facing pass turns
// the character toward it at the motion unit's turning speed. The unit kernel runs it in the
// facing slot, after the driver.

#include <memory>
#include <string>

#include "tovra/platform/characters/Args.h"
#include "tovra/platform/characters/Axonometry.h"
#include "tovra/platform/characters/InputPropertyVector2.h"
#include "tovra/platform/characters/PropertyGetGameObject.h"
#include "tovra/platform/characters/UnitFacing.h"

namespace tovra {

class UnitFacingXRSmoothTurn : public characters::UnitFacing {
public:
    UnitFacingXRSmoothTurn();

    engine::Vector3 GetDefaultDirection() override;
    // The framework's turning, then a poll of the unit's input sources.
    void OnUpdate() override;

    characters::Axonometry* Axonometry() const override { return m_Axonometry.get(); }
    void SetAxonometry(std::unique_ptr<characters::Axonometry> rule) override {
        m_Axonometry = std::move(rule);
    }

    std::string ToString() const override { return "Input Direction"; }

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeConfigurationProblems(engine::ConfigurationProblems& problems) override;

    characters::InputPropertyVector2 m_Input;
    characters::PropertyGetGameObject pivot;
    float sensitivity = 1.0f;
    float deadZone = 0.5f;
    std::unique_ptr<characters::Axonometry> m_Axonometry;

private:
    characters::Args m_Args;
    bool reportedNoPivot_ = false;
};

}  // namespace tovra
