/*
 * Passes device listings on to one current backend, either the built-in registry or a plugged-in
 * one, and owns the backends it is given.
 */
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
}

void InputDevices::SetBackend(std::unique_ptr<InputDeviceBackend> backend) {
    // Retire before un-retiring: with nullptr while the simulated registry already serves, both
    // steps touch the same object, which must end up unretired.
    current_->retired_ = true;
    if (backend == nullptr) {
        current_ = &simulated_;
    } else {
        current_ = backend.get();
        plugged_.push_back(std::move(backend));
    }
    current_->retired_ = false;
}

}  // namespace xr
