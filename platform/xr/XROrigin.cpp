/*
 * Sets the height of the camera offset object, and moves or turns the rig's origin so that the
 * camera arrives at a wanted spot or heading. Each setter stores its value and runs
 * ApplyCameraOffset, as Awake, OnEnable and Update do. The movers measure the camera's present
 * floor point or heading and apply the difference to the origin; the camera's own transform is
 * only read.
 */
#include "tovra/platform/xr/XROrigin.h"

#include <cmath>

#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"

namespace xr {

const engine::EnumDescription& DescribeEnum(TrackingOriginMode) {
    static const engine::EnumDescription description(
        "TrackingOriginMode", {{"NotSpecified", 0}, {"Device", 1}, {"Floor", 2}});
    return description;
}

void XROrigin::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_OriginBaseGameObject", m_OriginBaseGameObject,
             "The rig's root (this object when null).");
    settings("m_CameraFloorOffsetObject", m_CameraFloorOffsetObject,
             "The object that lifts the tracked space to standing height.");
    settings("m_Camera", m_Camera, "The tracked head.");
    settings("m_RequestedTrackingOriginMode", m_RequestedTrackingOriginMode,
             "Device: the camera offset lifts the head by m_CameraYOffset; Floor: the device "
             "reports heights above the floor itself.");
    settings("m_CameraYOffset", m_CameraYOffset,
             {"m", "Height of the camera offset object above the rig's root in Device mode."});
}

engine::GameObject& XROrigin::Origin() const {
    engine::GameObject* base = m_OriginBaseGameObject.Get();
    return base != nullptr ? *base : GetGameObject();
}

void XROrigin::SetCameraYOffset(float offset) {
    m_CameraYOffset = offset;
    ApplyCameraOffset();
}

void XROrigin::SetCameraOffsetLift(float metres) {
    // A NaN would never compare equal in ApplyCameraOffset and would end up in the object's
    // position, so the last good lift stays.
    if (!std::isfinite(metres)) {
        return;
    }
    cameraOffsetLift_ = metres;
    ApplyCameraOffset();
}

void XROrigin::SetRequestedTrackingOriginMode(TrackingOriginMode mode) {
    m_RequestedTrackingOriginMode = mode;
    ApplyCameraOffset();
}

void XROrigin::ApplyCameraOffset() {
    engine::GameObject* offsetObject = m_CameraFloorOffsetObject.Get();
    if (offsetObject == nullptr) {
        return;
    }
    engine::Transform& offset = offsetObject->GetTransform();
    engine::Vector3 local = offset.LocalPosition();
    // With the default offset of 1.1176 and a lift of 0.2, Device and NotSpecified give 1.3176 and
    // Floor gives 0.2.
    float height =
        (m_RequestedTrackingOriginMode == TrackingOriginMode::Floor ? 0.0f : m_CameraYOffset) +
        cameraOffsetLift_;
    // Update comes here every frame, so an unchanged height writes nothing.
    if (local.y != height) {
        offset.SetLocalPosition(engine::Vector3(local.x, height, local.z));
    }
}

engine::Vector3 XROrigin::CameraFloorWorldPosition() const {
    const engine::Transform& origin = Origin().GetTransform();
    engine::GameObject* camera = m_Camera.Get();
    if (camera == nullptr) {
        return origin.Position();
    }
    engine::Vector3 up = origin.Up();
    engine::Vector3 cameraPosition = camera->GetTransform().Position();
    // Takes out the height along up: origin (1, 0, 1), up (0, 1, 0) and camera (2, 1.7, 3) give a
    // dot of 1.7 and the point (2, 0, 3).
    return cameraPosition - up * glm::dot(cameraPosition - origin.Position(), up);
}

void XROrigin::MoveCameraFloorPointTo(engine::Vector3 worldPosition) {
    engine::Transform& origin = Origin().GetTransform();
    origin.SetPosition(origin.Position() + (worldPosition - CameraFloorWorldPosition()));
}

void XROrigin::MatchCameraForward(engine::Vector3 forward) {
    engine::GameObject* camera = m_Camera.Get();
    engine::Transform& origin = Origin().GetTransform();
    engine::Vector3 up = origin.Up();
    engine::Vector3 cameraForward =
        camera != nullptr ? camera->GetTransform().Forward() : origin.Forward();
    engine::Vector3 from = cameraForward - up * glm::dot(cameraForward, up);
    engine::Vector3 to = forward - up * glm::dot(forward, up);
    if (glm::length(from) < 1e-5f || glm::length(to) < 1e-5f) {
        return;  // looking straight up or down: no heading to match
    }
    from = glm::normalize(from);
    to = glm::normalize(to);
    // Sine and cosine together keep the turn's direction: from (0, 0, 1) to (1, 0, 0) about +y,
    // the cross part is 1 and the dot 0, so +90 degrees.
    float degrees = std::atan2(glm::dot(glm::cross(from, to), up), glm::dot(from, to)) *
                    engine::maths::kRadiansToDegrees;
    // An origin away from the camera swings round it: at 180 degrees, origin (0, 0, 0) with floor
    // point (1, 0, 0) lands on (2, 0, 0).
    origin.RotateAround(CameraFloorWorldPosition(), up, degrees);
}

}  // namespace xr
