/*
 * Carries out each teleport within the call that asks for it. The rig is first turned about the
 * camera's floor point, then moved so that this point lands on the destination, and only then are
 * physics synced and listeners told. Providers list themselves in a registry kept per scene when
 * they wake and leave it when destroyed, and FindIn searches that registry.
 */
#include "tovra/platform/xr/TeleportationProvider.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <vector>

#include "tovra/platform/engine/ConfigurationProblems.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SceneRegistry.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/physics/PhysicsWorld.h"
#include "tovra/platform/xr/XROrigin.h"

namespace xr {

namespace {

constexpr char kNoOrigin[] = "no XR origin to move";

// The scene's live providers, in the order they woke.
using Providers = engine::SceneRegistry<TeleportationProvider>;

// Turns the origin about the camera's floor point so that its up becomes `up`.
void AlignUp(XROrigin& origin, engine::Vector3 up) {
    engine::Transform& transform = origin.Origin().GetTransform();
    engine::Vector3 from = transform.Up();
    engine::Vector3 to = glm::normalize(up);
    // Rounding can take the dot product of two unit vectors slightly past 1, where acos gives NaN.
    float cosine = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
    // Directions within about 0.26 degrees of each other (acos of 0.99999) count as aligned, and
    // the rig is not turned.
    if (cosine > 0.99999f) {
        return;
    }
    engine::Vector3 axis = glm::cross(from, to);
    // Nearly equal directions have already returned, so a vanishing cross product here means
    // opposite ones, which give no axis of their own.
    if (glm::length(axis) < 1e-6f) {
        axis = transform.Right();  // upside down: any horizontal axis will do
    }
    float degrees = std::acos(cosine) * engine::maths::kRadiansToDegrees;
    transform.RotateAround(origin.CameraFloorWorldPosition(), axis, degrees);
}

}  // namespace

// The registry is the scene's and outlives its components.
TeleportationProvider::~TeleportationProvider() {
    Unlist();
}

void TeleportationProvider::Unlist() {
    // Both OnDestroy and the destructor come here. Clearing the pointer makes the second call do
    // nothing, and a provider that never woke has nothing to remove.
    if (listedIn_ != nullptr) {
        listedIn_->Remove(*this);
        listedIn_ = nullptr;
    }
}

void TeleportationProvider::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_XROrigin", m_XROrigin, "The rig it moves.");
}

void TeleportationProvider::Awake() {
    listedIn_ = &Providers::Of(GetScene());
    listedIn_->Add(*this);
}

void TeleportationProvider::OnDestroy() {
    Unlist();
}

TeleportationProvider* TeleportationProvider::FindIn(const engine::Scene& scene) {
    if (const Providers* providers = Providers::FindIn(scene)) {
        for (TeleportationProvider* provider : providers->Items()) {
            if (!provider->IsDestroyed()) {
                return provider;
            }
        }
    }
    return nullptr;
}

XROrigin* TeleportationProvider::Origin() const {
    if (XROrigin* set = m_XROrigin.Get()) {
        return set;
    }
    return GetGameObject().GetComponentInParent<XROrigin>();
}

void TeleportationProvider::DescribeConfigurationProblems(engine::ConfigurationProblems& problems) {
    if (Origin() == nullptr) {
        problems.Add(kNoOrigin);
    }
}

bool TeleportationProvider::QueueTeleportRequest(const TeleportRequest& request) {
    XROrigin* origin = Origin();
    if (origin == nullptr) {
        engine::Log::Warning(
            fmt::format("TeleportationProvider '{0}': {1}", GetGameObject().Name(), kNoOrigin));
        return false;
    }
    // An identity rotation leaves this at kUp, so TargetUp then does the same as WorldSpaceUp.
    engine::Vector3 targetUp = request.destinationRotation * engine::maths::kUp;
    switch (request.matchOrientation) {
        case MatchOrientation::WorldSpaceUp:
            AlignUp(*origin, engine::maths::kUp);
            break;
        case MatchOrientation::TargetUp:
            AlignUp(*origin, targetUp);
            break;
        case MatchOrientation::TargetUpAndForward:
            // The up is set before the facing, since tilting the rig afterwards would swing the
            // forward just matched.
            AlignUp(*origin, targetUp);
            origin->MatchCameraForward(request.destinationRotation * engine::maths::kForward);
            break;
        case MatchOrientation::None:
            break;
    }
    // Comes after the turns, so the floor point ends on the destination whatever they did to it.
    origin->MoveCameraFloorPointTo(request.destinationPosition);
    // The rig's body (and every collider under it) must be where the rig is before anything
    // else queries or steps physics this frame.
    if (auto* world = GetScene().FindSystem<physics::PhysicsWorld>()) {
        world->SyncTransforms();
    }
    // Listeners run once the rig and physics are in place, so they see the result of the move.
    teleported.Invoke(request);
    return true;
}

}  // namespace xr
