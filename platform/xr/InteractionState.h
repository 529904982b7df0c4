#pragma once
// One controller input as interactors read it this frame: held or not, the edges of this frame,
// and the raw value (1 or 0 for a button, the float or the stick's length for an axis).

namespace xr {

struct InteractionState {
    bool active = false;
    bool activatedThisFrame = false;
    bool deactivatedThisFrame = false;
    float value = 0.0f;

    void SetFrameState(bool isActive, float newValue) {
        activatedThisFrame = isActive && !active;
        deactivatedThisFrame = !isActive && active;
        active = isActive;
        value = newValue;
    }
};

}  // namespace xr
