#pragma once
// The root of a headset rig: the origin object (the rig's floor point in the world), the camera
// offset object under it that lifts tracking space by the camera height offset, and the tracked
// camera inside. Teleportation moves the origin object; calibration sets the height offset.

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/EnumDescription.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Maths.h"
#include "tovra/platform/engine/Object.h"

namespace xr {

// Floor: tracking reports heights above the floor, so the offset object sits at 0. Device (and
// NotSpecified, as the simulated backend reports device-relative poses): the offset object is
// lifted by the camera height offset.
enum class TrackingOriginMode { NotSpecified, Device, Floor };

const engine::EnumDescription& DescribeEnum(TrackingOriginMode);

class XROrigin : public engine::Component {
public:
    static constexpr int kExecutionOrder = -30100;

    // The object that teleports move; this component's own object when unset.
    engine::Ref<engine::GameObject> m_OriginBaseGameObject;
    engine::Ref<engine::GameObject> m_CameraFloorOffsetObject;
    engine::Ref<engine::GameObject> m_Camera;
    TrackingOriginMode m_RequestedTrackingOriginMode = TrackingOriginMode::NotSpecified;
    float m_CameraYOffset = 1.1176f;

    int ExecutionOrder() const override { return kExecutionOrder; }
    void DescribeSettings(engine::SettingsVisitor& settings) override;

    void Awake() override { ApplyCameraOffset(); }
    void OnEnable() override { ApplyCameraOffset(); }
    // Scenes and editors may write m_CameraYOffset directly; the offset object follows anyway.
    void Update() override { ApplyCameraOffset(); }

    engine::GameObject& Origin() const;
    engine::GameObject* CameraFloorOffsetObject() const { return m_CameraFloorOffsetObject.Get(); }
    engine::GameObject* Camera() const { return m_Camera.Get(); }

    float CameraYOffset() const { return m_CameraYOffset; }
    // Moves the offset object at once, not at the next frame.
    void SetCameraYOffset(float offset);
    TrackingOriginMode RequestedTrackingOriginMode() const { return m_RequestedTrackingOriginMode; }
    void SetRequestedTrackingOriginMode(TrackingOriginMode mode);

    // Metres the offset object stands above where the tracking mode and the camera height offset
    // put it; 0 unless code sets it, and not stored. For a rig whose origin does not keep its
    // height above the floor (a character's centre, which sinks as its body shortens): whoever
    // moves the origin lifts tracking space back by as much, so the camera stays where the player
    // holds it. Moves the offset object at once.
    float CameraOffsetLift() const { return cameraOffsetLift_; }
    void SetCameraOffsetLift(float metres);

    // The point on the origin's floor plane straight below (along the origin's up) the camera;
    // the origin's position when there is no camera.
    engine::Vector3 CameraFloorWorldPosition() const;
    // Moves the origin so that the camera's floor point lands on `worldPosition`.
    void MoveCameraFloorPointTo(engine::Vector3 worldPosition);
    // Turns the origin about the camera (about the origin's up) so that the camera faces
    // `forward` as seen from above; the camera's floor point stays where it is.
    void MatchCameraForward(engine::Vector3 forward);

private:
    void ApplyCameraOffset();

    float cameraOffsetLift_ = 0.0f;
};

}  // namespace xr
