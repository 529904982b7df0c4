#pragma once
// A scene's input devices: lists them by characteristics from the backend that serves the
// scene. Every scene has its own (InputDevices::Of), with its own simulated device registry as
// the backend until a runtime's backend (a headset's, the browser's WebXR) is plugged in with
// SetBackend. Handles listed from a backend that has since been replaced read as gone, so
// whoever holds one lists the devices again and finds the new backend's.

#include <memory>
#include <vector>

#include "tovra/platform/engine/SceneSystem.h"
#include "tovra/platform/xr/InputDevice.h"
#include "tovra/platform/xr/InputDeviceCharacteristics.h"
#include "tovra/platform/xr/SimulatedDeviceRegistry.h"

namespace engine {
class Scene;
}

namespace xr {

class InputDeviceBackend;

class InputDevices : public engine::SceneSystem {
public:
    explicit InputDevices(engine::Scene& scene);
    ~InputDevices() override;

    // The scene's devices, made on first use.
    static InputDevices& Of(engine::Scene& scene);

    // Empties `list`, then appends every connected device whose characteristics include all of
    // `characteristics`, first connected first. Keeps the list's storage, so a caller that
    // reserved it does not allocate here.
    void GetDevicesWithCharacteristics(InputDeviceCharacteristics characteristics,
                                       std::vector<InputDevice>& list);
    void GetDevices(std::vector<InputDevice>& list) {
        GetDevicesWithCharacteristics(InputDeviceCharacteristics::None, list);
    }

    // The backend that serves the scene now.
    InputDeviceBackend& Backend() { return *current_; }
    // Plugs a backend into the scene; nullptr goes back to the simulated registry. The replaced
    // backend is retired: kept until the scene goes, so that handles it gave out stay safe to
    // ask, and read as gone.
    void SetBackend(std::unique_ptr<InputDeviceBackend> backend);

    // The scene's simulated devices (the backend unless another one is set).
    SimulatedDeviceRegistry& Simulated() { return simulated_; }

private:
    SimulatedDeviceRegistry simulated_;
    std::vector<std::unique_ptr<InputDeviceBackend>> plugged_;
    InputDeviceBackend* current_;
};

}  // namespace xr
