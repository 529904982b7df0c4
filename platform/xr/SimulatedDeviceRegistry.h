#pragma once
// The simulated input backend: the devices that tests and the simulator connect, drive and
// disconnect. Every scene has one, held by its InputDevices, which serves the scene's devices
// unless another backend is plugged in. Impulses are stamped with the scene's time.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tovra/platform/engine/Event.h"
#include "tovra/platform/xr/InputDeviceBackend.h"
#include "tovra/platform/xr/SimulatedDevice.h"

namespace engine {
class Clock;
}

namespace xr {

class SimulatedDeviceRegistry : public InputDeviceBackend {
public:
    // Impulses are stamped with the clock's time (0 without one).
    explicit SimulatedDeviceRegistry(const engine::Clock* clock = nullptr) : clock_(clock) {}
    SimulatedDeviceRegistry(const SimulatedDeviceRegistry&) = delete;
    SimulatedDeviceRegistry& operator=(const SimulatedDeviceRegistry&) = delete;

    // A new device, listed after every device connected before it. Always a new id: handles of
    // an earlier device of the same name stay invalid.
    SimulatedDevice& Connect(std::string name, InputDeviceCharacteristics characteristics);
    void Disconnect(SimulatedDevice& device);
    // Back to a fresh registry: drops every device (handles to them turn invalid) and the
    // impulse listeners.
    void Clear();

    // The connected device of that name that connected last, or nullptr.
    SimulatedDevice* Find(std::string_view name) const;
    SimulatedDevice* FindById(std::uint64_t id) const;
    // Every device made since the last Clear, connected or not, in connection order.
    const std::vector<std::unique_ptr<SimulatedDevice>>& Devices() const { return devices_; }

    double Now() const;

    // Raised after a device recorded an impulse (the simulator's event log listens).
    engine::Event<const SimulatedDevice&, const HapticImpulseRecord&> hapticImpulseRecorded;

    void AppendDevices(InputDeviceCharacteristics wanted, std::vector<InputDevice>& list) override;
    bool IsConnected(std::uint64_t id) const override;
    std::string DeviceName(std::uint64_t id) const override;
    InputDeviceCharacteristics DeviceCharacteristics(std::uint64_t id) const override;
    bool ReadFeature(std::uint64_t id, FeatureUsage usage, bool& value) const override;
    bool ReadFeature(std::uint64_t id, FeatureUsage usage, float& value) const override;
    bool ReadFeature(std::uint64_t id, FeatureUsage usage, engine::Vector2& value) const override;
    bool ReadFeature(std::uint64_t id, FeatureUsage usage, engine::Vector3& value) const override;
    bool ReadFeature(std::uint64_t id, FeatureUsage usage,
                     engine::Quaternion& value) const override;
    bool SendHapticImpulse(std::uint64_t id, std::uint32_t channel, float amplitude,
                           float duration) override;

private:
    const SimulatedDevice* Connected(std::uint64_t id) const;

    std::vector<std::unique_ptr<SimulatedDevice>> devices_;
    const engine::Clock* clock_ = nullptr;
    std::uint64_t lastId_ = 0;
};

}  // namespace xr
