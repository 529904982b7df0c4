/*
 * Serves device queries from a list of devices it owns. Connect appends a device under a fresh id,
 * Disconnect only lowers its flag, and Clear destroys the objects. Listed handles carry this
 * registry and an id, and each query looks the id up again, so a device that has gone gives false,
 * an empty name or None instead of a stale object. Haptic impulses are checked, recorded on the
 * device and then announced to listeners.
 */
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"

#include "tovra/platform/engine/Clock.h"
#include "tovra/platform/xr/InputDevice.h"

namespace xr {

double SimulatedDeviceRegistry::Now() const {
    return clock_ != nullptr ? clock_->PreciseTime() : 0.0;
}

SimulatedDevice& SimulatedDeviceRegistry::Connect(std::string name,
                                                  InputDeviceCharacteristics characteristics) {
    // The id is raised before use, so the first device gets 1. Each device has its own allocation,
    // which keeps the returned reference good when the vector grows, until Clear.
    devices_.push_back(
        std::make_unique<SimulatedDevice>(++lastId_, std::move(name), characteristics));
    return *devices_.back();
}

void SimulatedDeviceRegistry::Disconnect(SimulatedDevice& device) {
    // The object stays in the list, so references to it hold and FindById still returns it, while
    // Find, Connected and AppendDevices pass it over.
    device.connected_ = false;
}

void SimulatedDeviceRegistry::Clear() {
    // lastId_ is deliberately not reset: after three devices and a Clear the next one gets id 4,
    // so an old handle with id 1 to 3 cannot match it.
    devices_.clear();
    hapticImpulseRecorded.Clear();
}

SimulatedDevice* SimulatedDeviceRegistry::Find(std::string_view name) const {
    // Walks from the newest device back, because names may repeat: of two connected devices with
    // one name the later wins, and once it disconnects the earlier is found again.
    for (auto it = devices_.rbegin(); it != devices_.rend(); ++it) {
        if ((*it)->connected_ && (*it)->name_ == name) {
            return it->get();
        }
    }
    return nullptr;
}

SimulatedDevice* SimulatedDeviceRegistry::FindById(std::uint64_t id) const {
    for (const auto& device : devices_) {
        if (device->id_ == id) {
            return device.get();
        }
    }
    return nullptr;
}

const SimulatedDevice* SimulatedDeviceRegistry::Connected(std::uint64_t id) const {
    const SimulatedDevice* device = FindById(id);
    return device != nullptr && device->connected_ ? device : nullptr;
}

void SimulatedDeviceRegistry::AppendDevices(InputDeviceCharacteristics wanted,
                                            std::vector<InputDevice>& list) {
    // Appends without emptying the list, which InputDevices does beforehand. List order is
    // connection order, so the first match is the one connected longest.
    for (const auto& device : devices_) {
        if (device->connected_ && HasAllCharacteristics(device->characteristics_, wanted)) {
            list.emplace_back(this, device->id_);
        }
    }
}

bool SimulatedDeviceRegistry::IsConnected(std::uint64_t id) const {
    return Connected(id) != nullptr;
}

std::string SimulatedDeviceRegistry::DeviceName(std::uint64_t id) const {
    const SimulatedDevice* device = Connected(id);
    return device != nullptr ? device->name_ : std::string();
}

InputDeviceCharacteristics SimulatedDeviceRegistry::DeviceCharacteristics(std::uint64_t id) const {
    const SimulatedDevice* device = Connected(id);
    return device != nullptr ? device->characteristics_ : InputDeviceCharacteristics::None;
}

bool SimulatedDeviceRegistry::ReadFeature(std::uint64_t id, FeatureUsage usage, bool& value) const {
    // A missing device and a usage of another type both give false and leave value untouched, so
    // the caller cannot tell the two apart.
    const SimulatedDevice* device = Connected(id);
    return device != nullptr && device->Get(usage, value);
}

bool SimulatedDeviceRegistry::ReadFeature(std::uint64_t id, FeatureUsage usage,
                                          float& value) const {
    const SimulatedDevice* device = Connected(id);
    return device != nullptr && device->Get(usage, value);
}

bool SimulatedDeviceRegistry::ReadFeature(std::uint64_t id, FeatureUsage usage,
                                          engine::Vector2& value) const {
    const SimulatedDevice* device = Connected(id);
    return device != nullptr && device->Get(usage, value);
}

bool SimulatedDeviceRegistry::ReadFeature(std::uint64_t id, FeatureUsage usage,
                                          engine::Vector3& value) const {
    const SimulatedDevice* device = Connected(id);
    return device != nullptr && device->Get(usage, value);
}

bool SimulatedDeviceRegistry::ReadFeature(std::uint64_t id, FeatureUsage usage,
                                          engine::Quaternion& value) const {
    const SimulatedDevice* device = Connected(id);
    return device != nullptr && device->Get(usage, value);
}

bool SimulatedDeviceRegistry::SendHapticImpulse(std::uint64_t id, std::uint32_t channel,
                                                float amplitude, float duration) {
    // Connected returns a const device, but the impulse has to be written to it, so the lookup
    // goes through FindById and the connection is tested here.
    SimulatedDevice* device = FindById(id);
    if (device == nullptr || !device->connected_ || !device->supportsHaptics_) {
        return false;
    }
    const HapticImpulseRecord record{Now(), channel, amplitude, duration};
    // Recorded before the event is raised, so a listener already finds the impulse in the device's
    // list.
    device->impulses_.push_back(record);
    // A copy: a listener may send another impulse and move the list.
    hapticImpulseRecorded.Invoke(*device, record);
    return true;
}

}  // namespace xr
