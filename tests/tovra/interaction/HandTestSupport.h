#pragma once
// Shared pieces of the hand tests: an interactive that writes what reaches it into a journal,
// a journal that also listens to an XR character's focus, blur and interact events, and the
// simulated controllers' characteristics.

#include <string>
#include <utility>
#include <vector>

#include "tovra/embodiment/XRCharacter.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/IInteractive.h"
#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Transform.h"
#include "tovra/platform/xr/InputDeviceCharacteristics.h"

namespace hand_testing {

inline constexpr auto kRightController =
    xr::InputDeviceCharacteristics::HeldInHand | xr::InputDeviceCharacteristics::Controller |
    xr::InputDeviceCharacteristics::TrackedDevice | xr::InputDeviceCharacteristics::Right;
inline constexpr auto kLeftController =
    xr::InputDeviceCharacteristics::HeldInHand | xr::InputDeviceCharacteristics::Controller |
    xr::InputDeviceCharacteristics::TrackedDevice | xr::InputDeviceCharacteristics::Left;
inline constexpr auto kHeadset =
    xr::InputDeviceCharacteristics::HeadMounted | xr::InputDeviceCharacteristics::TrackedDevice;

using Lines = std::vector<std::string>;

inline std::string NameOf(const characters::Character* character) {
    return character != nullptr ? character->GetGameObject().Name() : "nobody";
}

inline std::string NameOf(const characters::IInteractive* interactive) {
    auto* component = dynamic_cast<const engine::Component*>(interactive);
    return component != nullptr ? component->GetGameObject().Name() : "?";
}

struct Journal {
    Lines lines;

    Lines Take() { return std::exchange(lines, {}); }

    // "focus Lever by Player", "blur ...", "interact ..." from the character's interaction part;
    // with withSource, the hand and interactor follow ("focus Lever by Player (Left Ray)").
    void Listen(tovra::XRCharacter& character, bool withSource = false) {
        tovra::TovraInteraction& part = character.Interaction();
        auto add = [this, withSource](tovra::TovraInteraction::InteractionEvent& event,
                                      std::string verb) {
            event.Add([this, withSource, verb](characters::Character* who,
                                               characters::IInteractive* what,
                                               tovra::InteractionSource source) {
                std::string line = verb + " " + NameOf(what) + " by " + NameOf(who);
                if (withSource) {
                    line += " (" + engine::EnumName(source.hand) + " " +
                            engine::EnumName(source.interactor) + ")";
                }
                lines.push_back(line);
            });
        };
        add(part.EventFocus, "focus");
        add(part.EventBlur, "blur");
        add(part.EventInteract, "interact");
    }
};

// "Lever used by Player", "Lever stopped".
class RecordingInteractive : public engine::Component, public characters::IInteractive {
public:
    Journal* journal = nullptr;

    engine::Vector3 InteractivePosition() const override { return GetTransform().Position(); }
    void Interact(characters::Character* character) override {
        journal->lines.push_back(GetGameObject().Name() + " used by " + NameOf(character));
    }
    void Stop() override { journal->lines.push_back(GetGameObject().Name() + " stopped"); }
};

}  // namespace hand_testing
