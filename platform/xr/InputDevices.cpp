#include "tovra/platform/xr/InputDevices.h"

#include "tovra/platform/engine/Scene.h"

namespace xr {

InputDevices::InputDevices(engine::Scene& scene)
    : engine::SceneSystem(scene), simulated_(&scene.GetClock()), current_(&simulated_) {}

InputDevices::~InputDevices() = default;

InputDevices& InputDevices::Of(engine::Scene& scene) {
    return scene.System<InputDevices>();
}

void InputDevices::GetDevicesWithCharacteristics(InputDeviceCharacteristics characteristics,
                                                 std::vector<InputDevice>& list) {
    list.clear();
    current_->AppendDevices(characteristics, list);
    for (InputDevice& device : list) {
        device.devices_ = this;
    }
}

void InputDevices::SetBackend(std::unique_ptr<InputDeviceBackend> backend) {
    if (backend == nullptr) {
        current_ = &simulated_;
        return;
    }
    current_ = backend.get();
    plugged_.push_back(std::move(backend));
}

}  // namespace xr
