/*
 * Plays a headset and two controllers from a fixed script instead of real hardware. AdvanceTo
 * works out the positions and the left stick for a given time and stores them in devices_, and the
 * const queries then read that state by device id, so a caller moves the script on before reading
 * a frame. Unknown ids and features a device lacks are answered with false, an empty name or no
 * characteristics. Haptic impulses are only counted.
 */
#include "ScriptedDeviceBackend.h"

#include <cmath>

namespace {

using Characteristics = xr::InputDeviceCharacteristics;

constexpr Characteristics kTracked = Characteristics::TrackedDevice;
constexpr Characteristics kHand =
    Characteristics::TrackedDevice | Characteristics::HeldInHand | Characteristics::Controller;

}  // namespace

// The order and the ids are relied on elsewhere: AdvanceTo addresses the devices by index, and the
// stick and haptic functions take id 1 to be the headset. Advancing to 0 gives valid poses before
// the first call from outside.
ScriptedDeviceBackend::ScriptedDeviceBackend()
    : devices_{Device{1, "Scripted Headset", kTracked | Characteristics::HeadMounted},
               Device{2, "Scripted Left Controller", kHand | Characteristics::Left},
               Device{3, "Scripted Right Controller", kHand | Characteristics::Right}} {
    AdvanceTo(0.0);
}

// The state depends only on the time passed in, not on earlier calls, so times may repeat, skip or
// go back.
void ScriptedDeviceBackend::AdvanceTo(double seconds) {
    const float time = static_cast<float>(seconds);
    // The head sways 2 cm to each side about every 3.1 s (2 pi / 2), and the hands swing 15 cm
    // about every 2.1 s (2 pi / 3).
    const float sway = 0.02f * std::sin(2.0f * time);
    const float swing = 0.15f * std::sin(3.0f * time);
    // Poses are in metres, facing +z, relative to the rig's camera offset, which the XR origin
    // keeps at the standing head height (the origin's Device mode): a standing head is at 0.
    devices_[0].position = {sway, 0.0f, 0.0f};
    // Opposite signs swing the hands against each other, as in walking: at a swing of 0.15 the
    // left is at z -0.05 and the right at 0.25.
    devices_[1].position = {-0.25f, -0.7f, 0.1f - swing};
    devices_[2].position = {0.25f, -0.7f, 0.1f + swing};
    // The left stick is held fully forward for the first two seconds and is centred from exactly
    // 2.0 on.
    devices_[1].stick = seconds < 2.0 ? engine::Vector2{0.0f, 1.0f} : engine::Vector2{0.0f};
}

// Returns null for an id that is not one of the three; each caller that uses the device has to
// test for that.
const ScriptedDeviceBackend::Device* ScriptedDeviceBackend::Find(std::uint64_t id) const {
    for (const Device& device : devices_) {
        if (device.id == id) {
            return &device;
        }
    }
    return nullptr;
}

void ScriptedDeviceBackend::AppendDevices(Characteristics wanted,
                                          std::vector<xr::InputDevice>& list) {
    for (const Device& device : devices_) {
        // A device must have all the wanted flags, not just one: Controller with Left yields only
        // device 2, while no flags at all yields all three. Matches are added after whatever the
        // list already holds.
        if ((device.characteristics & wanted) == wanted) {
            list.emplace_back(this, device.id);
        }
    }
}

bool ScriptedDeviceBackend::IsConnected(std::uint64_t id) const {
    return Find(id) != nullptr;
}

std::string ScriptedDeviceBackend::DeviceName(std::uint64_t id) const {
    const Device* device = Find(id);
    return device != nullptr ? device->name : std::string();
}

Characteristics ScriptedDeviceBackend::DeviceCharacteristics(std::uint64_t id) const {
    const Device* device = Find(id);
    return device != nullptr ? device->characteristics : Characteristics::None;
}

// The script has no buttons or triggers: the device has none of those features.
bool ScriptedDeviceBackend::ReadFeature(std::uint64_t, xr::FeatureUsage, bool&) const {
    return false;
}

bool ScriptedDeviceBackend::ReadFeature(std::uint64_t, xr::FeatureUsage, float&) const {
    return false;
}

bool ScriptedDeviceBackend::ReadFeature(std::uint64_t id, xr::FeatureUsage usage,
                                        engine::Vector2& value) const {
    const Device* device = Find(id);
    // The headset has no stick. On false, here and in the other overloads, value is left as the
    // caller had it.
    if (device == nullptr || device->id == 1 || usage != xr::FeatureUsage::Primary2DAxis) {
        return false;
    }
    value = device->stick;
    return true;
}

bool ScriptedDeviceBackend::ReadFeature(std::uint64_t id, xr::FeatureUsage usage,
                                        engine::Vector3& value) const {
    const Device* device = Find(id);
    if (device == nullptr || usage != xr::FeatureUsage::DevicePosition) {
        return false;
    }
    value = device->position;
    return true;
}

bool ScriptedDeviceBackend::ReadFeature(std::uint64_t id, xr::FeatureUsage usage,
                                        engine::Quaternion& value) const {
    const Device* device = Find(id);
    if (device == nullptr || usage != xr::FeatureUsage::DeviceRotation) {
        return false;
    }
    // AdvanceTo never changes the rotation, so the devices keep the one they started with.
    value = device->rotation;
    return true;
}

bool ScriptedDeviceBackend::SendHapticImpulse(std::uint64_t id, std::uint32_t, float, float) {
    // Only the two controllers accept impulses. The count goes up once per accepted call, and the
    // other arguments are ignored.
    if (Find(id) == nullptr || id == 1) {
        return false;
    }
    ++hapticImpulses_;
    return true;
}
