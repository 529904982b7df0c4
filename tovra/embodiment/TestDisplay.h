#pragma once
// The calibration panel: shows the player's measured height, calibrated height and arm length,
// and offers buttons (bound by name in the scene) that change them on playerInstance.

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/Object.h"

namespace text {
class TextLabel;
}

namespace tovra {

class TovraCharacter;

class TestDisplay : public engine::Component {
public:
    void Update() override;

    void IncreaseHeight();
    void DecreaseHeight();
    void IncreaseArm();
    void DecreaseArm();
    void SetHeight();

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeOperations(engine::OperationVisitor& operations) override;

    engine::Ref<text::TextLabel> floorDistDisplay;
    engine::Ref<text::TextLabel> charHeightDisplay;
    engine::Ref<text::TextLabel> charArmDisplay;

private:
    TovraCharacter* Player();
    bool reportedNoPlayer_ = false;
};

}  // namespace tovra
