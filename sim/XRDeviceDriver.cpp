/*
 * Turns the calls of a device driver into changes on the scene's simulated XR devices, and carries
 * haptic impulses back into the event log. One array of device pointers, indexed by device, links
 * both directions: Connect fills a slot, the setters write through it, the haptic handler searches
 * it, and Disconnect empties it. A setter called while its slot is empty does nothing, so Connect
 * has to come first.
 */
#include "sim/XRDeviceDriver.h"

#include "sim/EventLog.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/xr/InputDevices.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"

namespace sim {

namespace {

using xr::InputDeviceCharacteristics;

// Looked up by Index(device), so the order has to follow that of Device.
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

XRDeviceDriver::XRDeviceDriver(engine::Scene& scene, EventLog& events)
    : registry_(xr::InputDevices::Of(scene).Simulated()), events_(events) {
    registry_.Clear();
    // The handler keeps `this`, so the driver has to stay at one address while the registry can
    // still report impulses.
    registry_.hapticImpulseRecorded.Add(
        [this](const xr::SimulatedDevice& device, const xr::HapticImpulseRecord& impulse) {
            for (std::size_t i = 0; i < kDeviceCount; ++i) {
                // Matched by address: an impulse for a device that is in no slot is not recorded.
                if (devices_[i] == &device) {
                    events_.Record(
                        HapticEvent{static_cast<Device>(i), impulse.amplitude, impulse.duration});
                }
            }
        });
}

// The registry went with the scene, before the driver: there is nothing left to take off.
XRDeviceDriver::~XRDeviceDriver() = default;

void XRDeviceDriver::Connect(Device device) {
    // A reference to the slot, so that the assignment below stores the new device in the array.
    // Connecting twice keeps the first device.
    xr::SimulatedDevice*& slot = devices_[Index(device)];
    if (slot != nullptr) {
        return;
    }
    slot = &registry_.Connect(kNames[Index(device)], CharacteristicsOf(device));
    // A headset has no vibration motor.
    slot->SetSupportsHaptics(device != Device::Head);
}

void XRDeviceDriver::Disconnect(Device device) {
    xr::SimulatedDevice*& slot = devices_[Index(device)];
    if (slot != nullptr) {
        registry_.Disconnect(*slot);
        // Emptied so that later setters skip the device and Connect can make a new one.
        slot = nullptr;
    }
}

void XRDeviceDriver::SetPose(Device device, engine::Vector3 position, engine::Quaternion rotation) {
    // A pose given while disconnected is dropped, not kept for the next Connect.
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
