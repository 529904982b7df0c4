#pragma once
// The DeviceDriver of a real run: the recording's headset and controllers become devices of
// the XR layer's simulated device registry, which the scene's tracked pose drivers, controllers
// and input sources read. Haptic impulses the scene sends to them are recorded in the event log.
// The registry is the scene's own; the driver clears it when made, so each run starts from no
// devices, and leaves it alone when destroyed (the scene is gone by then).

#include <array>

#include "sim/DeviceDriver.h"
#include "tovra/platform/engine/Event.h"

namespace engine {
class Scene;
}
namespace xr {
class SimulatedDevice;
class SimulatedDeviceRegistry;
}  // namespace xr

namespace sim {

class EventLog;

class XRDeviceDriver : public DeviceDriver {
public:
    // The scene's simulated devices; impulses are stamped by the registry with the scene's time.
    XRDeviceDriver(engine::Scene& scene, EventLog& events);
    ~XRDeviceDriver() override;
    XRDeviceDriver(const XRDeviceDriver&) = delete;
    XRDeviceDriver& operator=(const XRDeviceDriver&) = delete;

    void Connect(Device device) override;
    void Disconnect(Device device) override;
    void SetPose(Device device, engine::Vector3 position, engine::Quaternion rotation) override;
    void SetButton(Device device, xr::InputFeatureUsage<bool> button, bool pressed) override;
    void SetAxis(Device device, xr::InputFeatureUsage<float> axis, float value) override;
    void SetStick(Device device, xr::InputFeatureUsage<engine::Vector2> stick,
                  engine::Vector2 value) override;

    // The registry's device standing for `device`, or nullptr while disconnected.
    xr::SimulatedDevice* DeviceFor(Device device) const { return devices_[Index(device)]; }

private:
    xr::SimulatedDeviceRegistry& registry_;
    EventLog& events_;
    std::array<xr::SimulatedDevice*, kDeviceCount> devices_{};
};

}  // namespace sim
