#pragma once
// A controller button as the character framework's input button that starts when the button
// goes down and then performs or cancels by how long it is held, on the unscaled clock: in
// OnReleaseKey mode the release decides (perform after more than m_Duration, else cancel); in
// OnTimeout mode it performs while still held once m_Duration has passed, and a release before
// that cancels. The owning unit's input property calls OnUpdate once per frame; the unscaled
// clock of the owner's scene times the press.

#include "tovra/input/InputXRButton.h"
#include "tovra/platform/engine/EnumDescription.h"

namespace tovra {

class InputXRButtonTimeout : public InputXRButton {
public:
    enum class Mode {
        OnReleaseKey = 0,
        OnTimeout = 1,
    };

    Mode m_Mode = Mode::OnReleaseKey;
    float m_Duration = 0.5f;

    // A new source for button on the right hand, wrapped in a new button input property.
    static characters::InputPropertyButton Create(XRButtons button);

    bool IsFired() const { return isFired; }
    void SetIsFired(bool fired) { isFired = fired; }
    float PressTime() const { return pressTime; }
    void SetPressTime(float time) { pressTime = time; }

    // Whether strictly more than m_Duration seconds of unscaled time (that of the owner's scene)
    // have passed since pressTime.
    bool IsTimeout() const;

    void DescribeSettings(engine::SettingsVisitor& settings) override;

protected:
    // Throws std::out_of_range for an m_Mode outside Mode, before raising anything.
    void RaiseEvents() override;

private:
    float UnscaledNow() const;

    bool isFired = false;
    float pressTime = -999.0f;
};

inline const engine::EnumDescription& DescribeEnum(InputXRButtonTimeout::Mode) {
    static const engine::EnumDescription description("Mode", {
                                                                 {"OnReleaseKey", 0},
                                                                 {"OnTimeout", 1},
                                                             });
    return description;
}

}  // namespace tovra
