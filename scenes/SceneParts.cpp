/*
 * Builds the reusable objects of a scene, each function creating one object or rig, adding its
 * components and returning it for further linking. Box is the base of the pad and the cube, which
 * add their behaviour on top of its collider. Player is the involved one: it configures the units,
 * gives them to the rig builder, and then links them to the head that exists only after the build.
 * The functions keep no state of their own; what they make belongs to the scene passed in.
 */
#include "scenes/SceneParts.h"

#include "tovra/embodiment/TestDisplay.h"
#include "tovra/input/InputValueXRControllerJoystick.h"
#include "tovra/input/InputXRButtonPress.h"
#include "tovra/interaction/InstructionXRHaptic.h"
#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"
#include "tovra/locomotion/units/UnitFacingXRSnapTurn.h"
#include "tovra/locomotion/units/UnitMotionControllerXR.h"
#include "tovra/locomotion/units/UnitPlayerXRStandardMovement.h"
#include "tovra/platform/characters/GetGameObjectInstance.h"
#include "tovra/platform/characters/InputPropertyVector2.h"
#include "tovra/platform/characters/Interactive.h"
#include "tovra/platform/characters/Trigger.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/text/TextLabel.h"
#include "tovra/platform/xr/TeleportationArea.h"
#include "tovra/platform/xr/TeleportationProvider.h"
#include "tovra/platform/xr/UIButton.h"
#include "tovra/platform/xr/XRInteractionManager.h"
#include "tovra/platform/xr/XROrigin.h"
#include "tovra/platform/xr/XRSimpleInteractable.h"

namespace playground {

namespace {

using engine::Vector3;

// Sets the hand on an input whose source is a joystick. With another kind of source, or none, the
// cast gives null and the input stays as it was.
void SetController(characters::InputPropertyVector2& input, tovra::WhichController hand) {
    if (auto* joystick = dynamic_cast<tovra::InputValueXRControllerJoystick*>(input.Source())) {
        joystick->controller = hand;
    }
}

// Returns the label component, not its object, because the calibration display refers to labels
// directly. The position is local to the panel.
text::TextLabel& Label(engine::Scene& scene, const char* name, Vector3 position,
                       engine::Transform& panel) {
    engine::GameObject& marker = scene.CreateObject(name, &panel);
    marker.GetTransform().SetLocalPosition(position);
    auto& label = marker.AddComponent<text::TextLabel>();
    label.SetText("");
    return label;
}

}  // namespace

engine::GameObject& SceneParts::Box(engine::Scene& scene, const std::string& name, Vector3 center,
                                    Vector3 size, engine::Transform* parent) {
    engine::GameObject& box = scene.CreateObject(name, parent);
    // The centre is in world space even when there is a parent, so a moved parent does not shift
    // the box at creation.
    box.GetTransform().SetPosition(center);
    box.AddComponent<physics::BoxCollider>().SetSize(size);
    return box;
}

engine::GameObject& SceneParts::InteractionManager(engine::Scene& scene) {
    engine::GameObject& manager = scene.CreateObject("XR Interaction Manager");
    manager.AddComponent<xr::XRInteractionManager>();
    return manager;
}

// Works in three steps: make and configure the units, hand them to the builder, then set the
// references that need the finished rig. The provider pointer in the result refers to a component
// on the rig's root.
StandardPlayer SceneParts::Player(engine::Scene& scene) {
    tovra::PlayerRigOptions options;
    auto walking = std::make_unique<tovra::UnitPlayerXRStandardMovement>();
    walking->movementInput = tovra::InputValueXRControllerJoystick::Create();
    SetController(walking->movementInput, tovra::WhichController::Left);
    walking->jumpInput = tovra::InputXRButtonPress::Create(tovra::XRButtons::PrimaryButton);
    walking->crouchInput = tovra::InputXRButtonPress::Create(tovra::XRButtons::SecondaryButton);
    // Moving a unique_ptr hands over ownership without moving the object, so this plain pointer
    // still reaches the unit after `walking` is empty. It relies on the rig keeping the unit
    // alive; `snapper` below works the same way.
    tovra::UnitPlayerXRStandardMovement* walker = walking.get();
    auto snapping = std::make_unique<tovra::UnitFacingXRSnapTurn>();
    tovra::UnitFacingXRSnapTurn* snapper = snapping.get();
    options.player = std::move(walking);
    options.motion = std::make_unique<tovra::UnitMotionControllerXR>();
    options.driver = std::make_unique<tovra::UnitDriverRigidbodyXR>();
    options.facing = std::move(snapping);
    StandardPlayer player;
    player.rig = tovra::PlayerRigBuilder::Build(scene, std::move(options));
    // The head exists only once the rig is built, so the walking direction and the turning pivot
    // cannot be set earlier.
    walker->directionController.Reset(player.rig.head);
    auto pivot = std::make_unique<characters::GetGameObjectInstance>();
    pivot->m_GameObject.Reset(&player.rig.head->GetGameObject());
    snapper->pivot.SetGetter(std::move(pivot));
    auto& provider = player.rig.root->AddComponent<xr::TeleportationProvider>();
    provider.m_XROrigin.Reset(player.rig.origin);
    player.teleportation = &provider;
    return player;
}

engine::GameObject& SceneParts::TeleportPad(engine::Scene& scene, const std::string& name,
                                            Vector3 center, Vector3 size,
                                            xr::TeleportationProvider& provider) {
    // No parent is given, so the pad is a top-level object. The area works through the caller's
    // provider, normally the one Player returned.
    engine::GameObject& pad = Box(scene, name, center, size);
    pad.AddComponent<xr::TeleportationArea>().m_TeleportationProvider.Reset(&provider);
    return pad;
}

engine::GameObject& SceneParts::InteractiveCube(engine::Scene& scene, const std::string& name,
                                                Vector3 center, float size) {
    engine::GameObject& cube = Box(scene, name, center, {size, size, size});
    cube.AddComponent<xr::XRSimpleInteractable>();
    auto& interactive = cube.AddComponent<characters::Interactive>();
    auto& trigger = cube.AddComponent<characters::Trigger>();
    trigger.m_TriggerType = characters::Trigger::TriggerType::OnInteract;
    // The trigger listens to the Interactive on this same cube, so that component has to be added
    // first.
    trigger.m_Interactive.Reset(&interactive);
    auto haptic = std::make_unique<tovra::InstructionXRHaptic>();
    haptic->SetTarget(tovra::HapticTargets::Both);
    haptic->SetDuration(0.2f);
    haptic->SetAmplitude(0.7f);
    // The move empties `haptic`, so its target, duration and amplitude are set before this line.
    trigger.m_Instructions.Instructions().push_back(std::move(haptic));
    return cube;
}

engine::GameObject& SceneParts::CalibrationPanel(engine::Scene& scene, Vector3 position) {
    engine::GameObject& panel = scene.CreateObject("Calibration Panel");
    panel.GetTransform().SetPosition(position);
    auto& display = panel.AddComponent<tovra::TestDisplay>();
    engine::Transform& frame = panel.GetTransform();
    // The labels form a column 0.8 m to the left of the panel's origin, spaced 0.2 m apart, clear
    // of the buttons at x = 0 and 0.8.
    display.floorDistDisplay.Reset(&Label(scene, "Measured Height", {-0.8f, 0.9f, 0}, frame));
    display.charHeightDisplay.Reset(&Label(scene, "Character Height", {-0.8f, 0.7f, 0}, frame));
    display.charArmDisplay.Reset(&Label(scene, "Arm Length", {-0.8f, 0.5f, 0}, frame));
    struct ButtonPlace {
        const char* operation;
        Vector3 position;
    };
    // Each operation is bound by its name as text and also names its button, so a changed string
    // alters both. For a panel at (0.4, 1.5, 9.6), "SetHeight Button" stands at (1.2, 2.4, 9.6).
    const ButtonPlace buttons[] = {
        {"IncreaseHeight", {0, 0.3f, 0}},    {"IncreaseArm", {0, 0.6f, 0}},
        {"DecreaseHeight", {0.8f, 0.3f, 0}}, {"DecreaseArm", {0.8f, 0.6f, 0}},
        {"SetHeight", {0.8f, 0.9f, 0}},
    };
    for (const ButtonPlace& place : buttons) {
        engine::GameObject& button =
            scene.CreateObject(std::string(place.operation) + " Button", &frame);
        button.GetTransform().SetLocalPosition(place.position);
        button.AddComponent<physics::BoxCollider>().SetSize({0.3f, 0.15f, 0.05f});
        auto& ui = button.AddComponent<xr::UIButton>();
        xr::UIOperationBinding binding;
        // All five buttons target the one display on the panel and differ only in the operation
        // they name.
        binding.m_Target.Reset(&display);
        binding.m_Operation = place.operation;
        ui.m_OnClick.push_back(binding);
    }
    return panel;
}

}  // namespace playground
