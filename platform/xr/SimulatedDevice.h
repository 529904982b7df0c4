#pragma once
// One device of the simulated backend: its name, characteristics and the current value of every
// feature, set by tests and the simulator (poses, buttons, axes). Records each haptic impulse it
// receives with the registry's time. Made and owned by SimulatedDeviceRegistry; the object stays
// readable after a disconnect (its impulses remain) until the registry is cleared.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/xr/InputDeviceCharacteristics.h"
#include "tovra/platform/xr/InputFeatureUsage.h"

namespace xr {

struct HapticImpulseRecord {
    double time = 0.0;
    std::uint32_t channel = 0;
    float amplitude = 0.0f;
    float duration = 0.0f;
};

class SimulatedDevice {
public:
    SimulatedDevice(std::uint64_t id, std::string name, InputDeviceCharacteristics characteristics);

    std::uint64_t Id() const { return id_; }
    const std::string& Name() const { return name_; }
    InputDeviceCharacteristics Characteristics() const { return characteristics_; }
    bool IsConnected() const { return connected_; }

    // False (and nothing set) when the usage's value is of another type: a recording that names
    // a button for a stick, say.
    bool Set(InputFeatureUsage<bool> usage, bool value);
    bool Set(InputFeatureUsage<float> usage, float value);
    bool Set(InputFeatureUsage<engine::Vector2> usage, engine::Vector2 value);
    void SetPosition(engine::Vector3 position) { position_ = position; }
    void SetRotation(engine::Quaternion rotation) { rotation_ = rotation; }
    void SetPose(engine::Vector3 position, engine::Quaternion rotation) {
        position_ = position;
        rotation_ = rotation;
    }
    // Releases every button and centres every axis; the pose stays.
    void ResetControls();

    bool Get(FeatureUsage usage, bool& value) const;
    bool Get(FeatureUsage usage, float& value) const;
    bool Get(FeatureUsage usage, engine::Vector2& value) const;
    bool Get(FeatureUsage usage, engine::Vector3& value) const;
    bool Get(FeatureUsage usage, engine::Quaternion& value) const;

    // A device without a vibration motor (a headset, a tracker) refuses impulses.
    bool SupportsHaptics() const { return supportsHaptics_; }
    void SetSupportsHaptics(bool supports) { supportsHaptics_ = supports; }
    const std::vector<HapticImpulseRecord>& HapticImpulses() const { return impulses_; }
    void ClearHapticImpulses() { impulses_.clear(); }

private:
    friend class SimulatedDeviceRegistry;

    static std::size_t Index(FeatureUsage usage) { return static_cast<std::size_t>(usage); }
    static constexpr std::size_t kImpulsesRoom = 1024;

    std::uint64_t id_;
    std::string name_;
    InputDeviceCharacteristics characteristics_;
    bool connected_ = true;
    bool supportsHaptics_ = true;
    std::array<bool, kFeatureUsageCount> buttons_{};
    std::array<float, kFeatureUsageCount> values_{};
    std::array<engine::Vector2, kFeatureUsageCount> axes_{};
    engine::Vector3 position_{0.0f};
    engine::Quaternion rotation_ = engine::maths::Identity();
    std::vector<HapticImpulseRecord> impulses_;
};

}  // namespace xr
