#pragma once
// Moves a rig for teleports: stands on the rig (its XR origin's object or above it) and, for
// each request, turns the rig as the request asks and moves it so that the camera's floor
// point (the player's feet) stands on the destination. It happens at once, inside the
// interaction pass that made the request, and physics takes the move up right away, so a rigid
// body on the rig goes along.

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/Event.h"
#include "tovra/platform/engine/Object.h"
#include "tovra/platform/xr/TeleportRequest.h"

namespace engine {
class Scene;
template <class T>
class SceneRegistry;
}  // namespace engine

namespace xr {

class XROrigin;

class TeleportationProvider : public engine::Component {
public:
    ~TeleportationProvider() override;

    // The rig to move; the XR origin on this object or above it when unset.
    engine::Ref<XROrigin> m_XROrigin;

    // Raised after every teleport carried out.
    engine::Event<const TeleportRequest&> teleported;

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeConfigurationProblems(engine::ConfigurationProblems& problems) override;
    void Awake() override;
    void OnDestroy() override;

    // Carries the request out now; false (and a log line) when there is no rig to move.
    bool QueueTeleportRequest(const TeleportRequest& request);

    XROrigin* Origin() const;

    // The scene's first live provider (in the order they woke), or nullptr.
    static TeleportationProvider* FindIn(const engine::Scene& scene);

private:
    void Unlist();

    engine::SceneRegistry<TeleportationProvider>* listedIn_ = nullptr;
};

}  // namespace xr
