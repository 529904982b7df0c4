#include "sim/XRDeviceDriver.h"

#include "sim/EventLog.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"

namespace sim {

namespace {

using xr::InputDeviceCharacteristics;

xr::SimulatedDeviceRegistry& Registry() {
    return xr::SimulatedDeviceRegistry::Instance();
}

constexpr const char* kNames[kDeviceCount] = {"Headset", "Left Controller", "Right Controller"};

InputDeviceCharacteristics CharacteristicsOf(Device device) {
    const InputDeviceCharacteristics tracked =
        InputDeviceCharacteristics::TrackedDevice | InputDeviceCharacteristics::Simulated;
    switch (device) {
        case Device::Head:
            return tracked | InputDeviceCharacteristics::HeadMounted;
        case Device::LeftHand:
            return tracked | InputDeviceCharacteristics::HeldInHand |
                   InputDeviceCharacteristics::Controller | InputDeviceCharacteristics::Left;
        case Device::RightHand:
            return tracked | InputDeviceCharacteristics::HeldInHand |
                   InputDeviceCharacteristics::Controller | InputDeviceCharacteristics::Right;
    }
    return tracked;
}

}  // namespace

XRDeviceDriver::XRDeviceDriver(engine::Scene& scene, EventLog& events) : events_(events) {
    Registry().Clear();
    Registry().SetTimeSource([&clock = scene.GetClock()] { return clock.PreciseTime(); });
    impulseListener_ = Registry().hapticImpulseRecorded.Add(
        [this](const xr::SimulatedDevice& device, const xr::HapticImpulseRecord& impulse) {
            for (std::size_t i = 0; i < kDeviceCount; ++i) {
                if (devices_[i] == &device) {
                    events_.Record(
                        HapticEvent{static_cast<Device>(i), impulse.amplitude, impulse.duration});
                }
            }
        });
}

XRDeviceDriver::~XRDeviceDriver() {
    Registry().hapticImpulseRecorded.Remove(impulseListener_);
    Registry().Clear();
}

void XRDeviceDriver::Connect(Device device) {
    xr::SimulatedDevice*& slot = devices_[Index(device)];
    if (slot != nullptr) {
        return;
    }
    slot = &Registry().Connect(kNames[Index(device)], CharacteristicsOf(device));
    // A headset has no vibration motor.
    slot->SetSupportsHaptics(device != Device::Head);
}

void XRDeviceDriver::Disconnect(Device device) {
    xr::SimulatedDevice*& slot = devices_[Index(device)];
    if (slot != nullptr) {
        Registry().Disconnect(*slot);
        slot = nullptr;
    }
}

void XRDeviceDriver::SetPose(Device device, engine::Vector3 position, engine::Quaternion rotation) {
    if (xr::SimulatedDevice* target = devices_[Index(device)]) {
        target->SetPose(position, rotation);
    }
}

void XRDeviceDriver::SetButton(Device device, xr::InputFeatureUsage<bool> button, bool pressed) {
    if (xr::SimulatedDevice* target = devices_[Index(device)]) {
        target->Set(button, pressed);
    }
}

void XRDeviceDriver::SetAxis(Device device, xr::InputFeatureUsage<float> axis, float value) {
    if (xr::SimulatedDevice* target = devices_[Index(device)]) {
        target->Set(axis, value);
    }
}

void XRDeviceDriver::SetStick(Device device, xr::InputFeatureUsage<engine::Vector2> stick,
                              engine::Vector2 value) {
    if (xr::SimulatedDevice* target = devices_[Index(device)]) {
        target->Set(stick, value);
    }
}

}  // namespace sim
