#pragma once
// The host's own device backend: what a headset runtime would implement behind Tovra's device
// interface. Here it plays a scripted motion instead of reading hardware: the head stands
// still and sways a little, both controllers swing beside the body, and the left stick is
// pushed forward for the first two seconds. The host advances it to each frame's time before
// stepping the scene; Tovra's controllers and pose drivers read it through the interface.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tovra/platform/xr/InputDevice.h"
#include "tovra/platform/xr/InputDeviceBackend.h"

class ScriptedDeviceBackend : public xr::InputDeviceBackend {
public:
    ScriptedDeviceBackend();

    // Moves every device to where the script has it at `seconds`.
    void AdvanceTo(double seconds);
    // The haptic impulses the scene asked for, as a runtime would pass them to the hardware.
    int HapticImpulses() const { return hapticImpulses_; }

    void AppendDevices(xr::InputDeviceCharacteristics wanted,
                       std::vector<xr::InputDevice>& list) override;
    bool IsConnected(std::uint64_t id) const override;
    std::string DeviceName(std::uint64_t id) const override;
    xr::InputDeviceCharacteristics DeviceCharacteristics(std::uint64_t id) const override;
    bool ReadFeature(std::uint64_t id, xr::FeatureUsage usage, bool& value) const override;
    bool ReadFeature(std::uint64_t id, xr::FeatureUsage usage, float& value) const override;
    bool ReadFeature(std::uint64_t id, xr::FeatureUsage usage,
                     engine::Vector2& value) const override;
    bool ReadFeature(std::uint64_t id, xr::FeatureUsage usage,
                     engine::Vector3& value) const override;
    bool ReadFeature(std::uint64_t id, xr::FeatureUsage usage,
                     engine::Quaternion& value) const override;
    bool SendHapticImpulse(std::uint64_t id, std::uint32_t channel, float amplitude,
                           float duration) override;

private:
    struct Device {
        std::uint64_t id;
        std::string name;
        xr::InputDeviceCharacteristics characteristics;
        engine::Vector3 position{0.0f};
        engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        engine::Vector2 stick{0.0f};
    };

    const Device* Find(std::uint64_t id) const;

    // Head, left hand, right hand; ids start at 1 (0 is no device).
    std::array<Device, 3> devices_;
    int hapticImpulses_ = 0;
};
