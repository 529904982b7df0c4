#pragma once
// Runs the scene's interactors once per frame and raises their hover and select events: first
// every interactor looks for targets, then each in turn ends the selections whose input was
// let go, the hovers it no longer has, starts the new hovers and, while its select input is
// down, selects the first hovered target. Interactors and interactables register themselves
// while enabled; a scene without a manager gets one made by the first interactor that starts.
// Runs early in the per-frame pass, after controllers read their devices, so that components
// running later in the pass see this frame's interactions (and a teleport already done).

#include <vector>

#include "tovra/platform/engine/Component.h"
#include "tovra/platform/xr/InteractionEventArgs.h"

namespace engine {
class Scene;
template <class T>
class SceneRegistry;
}  // namespace engine

namespace xr {

class XRBaseInteractable;
class XRBaseInteractor;

class XRInteractionManager : public engine::Component {
public:
    static constexpr int kExecutionOrder = -100;

    XRInteractionManager();
    ~XRInteractionManager() override;

    int ExecutionOrder() const override { return kExecutionOrder; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void RegisterInteractor(XRBaseInteractor& interactor);
    // Ends the interactor's hovers and selections with cancelled exits first.
    void UnregisterInteractor(XRBaseInteractor& interactor);
    void RegisterInteractable(XRBaseInteractable& interactable);
    // Ends every hover and selection of it with cancelled exits first.
    void UnregisterInteractable(XRBaseInteractable& interactable);

    // Ends an interaction at once (an interactor giving up a selection by code).
    void SelectExit(XRBaseInteractor& interactor, XRBaseInteractable& interactable,
                    bool isCanceled = false);
    void HoverExit(XRBaseInteractor& interactor, XRBaseInteractable& interactable,
                   bool isCanceled = false);
    void SelectEnter(XRBaseInteractor& interactor, XRBaseInteractable& interactable);
    void HoverEnter(XRBaseInteractor& interactor, XRBaseInteractable& interactable);

    const std::vector<XRBaseInteractor*>& Interactors() const { return interactors_; }
    const std::vector<XRBaseInteractable*>& Interactables() const { return interactables_; }

    // The first live manager of the scene, or nullptr.
    static XRInteractionManager* FindIn(const engine::Scene& scene);
    // FindIn, or a new manager on its own object when the scene has none.
    static XRInteractionManager& FindOrCreateIn(engine::Scene& scene);

private:
    // Into and out of the scene's list of managers, which FindIn reads.
    void List();
    void Unlist();
    void ProcessInteractor(XRBaseInteractor& interactor);
    void Compact();

    // Entries turn null when unregistered during a pass and are removed after it.
    std::vector<XRBaseInteractor*> interactors_;
    std::vector<XRBaseInteractable*> interactables_;
    engine::SceneRegistry<XRInteractionManager>* listedIn_ = nullptr;
    bool processing_ = false;
    bool needsCompaction_ = false;
};

}  // namespace xr
