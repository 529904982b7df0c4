/*
 * Lets a set of characteristic flags, held as bits in one value, be shown and set as a list of
 * named flags. DescribeCharacteristics splits the value into single flags, hands the list to the
 * visitor and folds the result back, while DescribeEnum supplies the name of each flag.
 */
#include "tovra/platform/xr/InputDeviceCharacteristics.h"

#include "tovra/platform/engine/SettingsVisitor.h"

namespace xr {

// The parameter has no name because only its type matters, to select this overload. The numbers
// must stay equal to the enumerators' values, or names would map to the wrong flags.
const engine::EnumDescription& DescribeEnum(InputDeviceCharacteristics) {
    static const engine::EnumDescription description("InputDeviceCharacteristics",
                                                     {
                                                         {"None", 0},
                                                         {"HeadMounted", 1},
                                                         {"Camera", 2},
                                                         {"HeldInHand", 4},
                                                         {"HandTracking", 8},
                                                         {"EyeTracking", 16},
                                                         {"TrackedDevice", 32},
                                                         {"Controller", 64},
                                                         {"TrackingReference", 128},
                                                         {"Left", 256},
                                                         {"Right", 512},
                                                         {"Simulated", 1024},
                                                     });
    return description;
}

void DescribeCharacteristics(engine::SettingsVisitor& settings, const char* name,
                             InputDeviceCharacteristics& characteristics,
                             const engine::SettingInfo& info) {
    std::vector<InputDeviceCharacteristics> flags;
    auto bits = static_cast<std::uint32_t>(characteristics);
    // Tests one bit at a time from the lowest. Controller and Right give 64 + 512 = 576, so 64 and
    // 512 are pushed and the loop stops at 1024. The test against 0 ends the loop when the highest
    // bit is set and the shift runs out of the 32 bits; without it the loop would never finish.
    for (std::uint32_t bit = 1; bit != 0 && bit <= bits; bit <<= 1) {
        if ((bits & bit) != 0) {
            flags.push_back(static_cast<InputDeviceCharacteristics>(bit));
        }
    }
    // The visitor may change the list, so the value is rebuilt from it afterwards.
    settings(name, flags, info);
    // Starts from None, not from the old value, so flags the visitor removed are dropped. An empty
    // list gives None, and a repeated flag changes nothing.
    InputDeviceCharacteristics combined = InputDeviceCharacteristics::None;
    for (InputDeviceCharacteristics flag : flags) {
        combined = combined | flag;
    }
    characteristics = combined;
}

}  // namespace xr
