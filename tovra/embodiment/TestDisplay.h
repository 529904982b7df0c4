#pragma once
// The calibration panel: shows the player's measured height, calibrated height and arm length,
// and offers buttons (bound by name in the scene) that change them on playerInstance.

#include <cstdint>
#include <string>
#include <string_view>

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
    // One label's text: formatted again only when its number changed (bit for bit, so that -0
    // and 0 differ as their texts do) or something else wrote the label, into kept storage, so
    // that a frame that changes nothing allocates nothing.
    class ShownNumber {
    public:
        ShownNumber() { text_.reserve(32); }
        void Show(text::TextLabel& label, std::string_view prefix, float value);

    private:
        std::string text_;
        std::uint32_t bits_ = 0;
        bool formatted_ = false;
    };

    TovraCharacter* Player();
    bool reportedNoPlayer_ = false;
    ShownNumber floorDistance_;
    ShownNumber characterHeight_;
    ShownNumber armLength_;
};

}  // namespace tovra
