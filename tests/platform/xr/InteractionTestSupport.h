/*
 * Input enters through the simulated device: Hand sets its pose, the next scene step lets the
 * controller move the hand object, and interactors parented to that object meet the boxes. Their
 * events reach EventLog, which keeps them as text until a test takes them. The fixture's pointers
 * are null until SetUp has run, so Hand can't be used earlier.
 */
#pragma once
// Shared pieces of the interaction tests: a right hand driven by a simulated controller, boxes
// with or without an interactable, and an event log that listens with member handlers (as the
// player rig's bridge does) and writes one line per event.

#include <string>
#include <utility>
#include <vector>

#include "tests/platform/xr/XRTestSupport.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/XRBaseInteractable.h"
#include "tovra/platform/xr/XRInteractionManager.h"
#include "tovra/platform/xr/XRRayInteractor.h"

namespace xr::testing {

class EventLog : public engine::Component {
public:
    // One log can watch several interactors; their lines are mixed in the order the events arrive,
    // and the name at the front tells them apart.
    void Watch(XRBaseInteractor& interactor) {
        interactor.hoverEntered.Add<&EventLog::OnHoverEntered>(this);
        interactor.hoverExited.Add<&EventLog::OnHoverExited>(this);
        interactor.selectEntered.Add<&EventLog::OnSelectEntered>(this);
        interactor.selectExited.Add<&EventLog::OnSelectExited>(this);
    }
    void WatchUI(XRRayInteractor& ray) {
        ray.uiHoverEntered.Add<&EventLog::OnUIHoverEntered>(this);
        ray.uiHoverExited.Add<&EventLog::OnUIHoverExited>(this);
    }
    // Swaps in an empty list and returns the old one, so a second call with no events in between
    // gives an empty result. uiObjects is not cleared and keeps growing through the test.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    // Entries pass false, since only exits carry a canceled flag to report.
    void OnHoverEntered(const HoverEnterEventArgs& args) { Write(args, "hover+", false); }
    void OnHoverExited(const HoverExitEventArgs& args) { Write(args, "hover-", args.isCanceled); }
    void OnSelectEntered(const SelectEnterEventArgs& args) { Write(args, "select+", false); }
    void OnSelectExited(const SelectExitEventArgs& args) {
        Write(args, "select-", args.isCanceled);
    }
    void OnUIHoverEntered(const UIHoverEventArgs& args) { WriteUI(args, "ui+"); }
    void OnUIHoverExited(const UIHoverEventArgs& args) { WriteUI(args, "ui-"); }

    std::vector<std::string> lines;
    std::vector<engine::GameObject*> uiObjects;

private:
    // Builds interactor, event and interactable, such as "Ray select- A (canceled)". Tests compare
    // these strings exactly, so a change of spacing or wording breaks them. A null manager is
    // reported as a failure, but the line is still written.
    void Write(const BaseInteractionEventArgs& args, const char* what, bool canceled) {
        EXPECT_NE(args.manager, nullptr);
        lines.push_back(args.interactorObject->GetGameObject().Name() + " " + what + " " +
                        args.interactableObject->GetGameObject().Name() +
                        (canceled ? " (canceled)" : ""));
    }
    // Keeps the object next to the line, because two objects could share a name and the text alone
    // wouldn't tell them apart.
    void WriteUI(const UIHoverEventArgs& args, const char* what) {
        lines.push_back(args.interactorObject->GetGameObject().Name() + " " + what + " " +
                        args.uiObject->Name());
        uiObjects.push_back(args.uiObject);
    }
};

class InteractionFixture : public XRFixture {
protected:
    void SetUp() override {
        XRFixture::SetUp();
        device = &Registry().Connect("Right", kRightController);
        // Made up front so that interactors find a manager in the scene; without one, the first
        // step would create it.
        manager = &scene.CreateObject("Interaction").AddComponent<XRInteractionManager>();
        log = &scene.CreateObject("Log").AddComponent<EventLog>();
        hand = &scene.CreateObject("Right Hand");
        controller = &hand->AddComponent<ActionBasedController>();
    }

    // Position is the box's centre and size its full edge lengths. The object gets a collider and
    // nothing else; a test that wants it hovered adds the interactable to the result.
    engine::GameObject& Box(const std::string& name, engine::Vector3 position, engine::Vector3 size,
                            bool trigger = false) {
        engine::GameObject& box = scene.CreateObject(name);
        box.GetTransform().SetPosition(position);
        auto& collider = box.AddComponent<physics::BoxCollider>();
        collider.SetSize(size);
        collider.SetIsTrigger(trigger);
        return box;
    }

    // Angles are in degrees. Yaw comes first here because most tests only turn sideways, but Euler
    // takes pitch first: Hand(p, 0, 45) becomes Euler(45, 0, 0). The hand object itself follows at
    // the next step.
    void Hand(engine::Vector3 position, float yaw = 0.0f, float pitch = 0.0f) {
        device->SetPose(position, engine::maths::Euler(pitch, yaw, 0.0f));
    }

    // Plain pointers that own nothing: the device is held by the registry and the rest by the
    // scene.
    SimulatedDevice* device = nullptr;
    XRInteractionManager* manager = nullptr;
    EventLog* log = nullptr;
    engine::GameObject* hand = nullptr;
    ActionBasedController* controller = nullptr;
};

}  // namespace xr::testing
