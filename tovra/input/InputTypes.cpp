/*
 * Fills the type registry with the controller-input types: four button sources, two input values
 * and four conditions. Each call ties a class to a name and then chains the text shown for it.
 * Sources and values get a single description, while conditions get a full entry with title,
 * category, description, keywords and parameters. The helpers in the unnamed namespace supply the
 * parts those entries share.
 */
#include "tovra/input/InputTypes.h"

#include "tovra/input/ConditionXRAxis.h"
#include "tovra/input/ConditionXRButtonHeldDown.h"
#include "tovra/input/ConditionXRButtonPress.h"
#include "tovra/input/ConditionXRButtonRelease.h"
#include "tovra/input/InputValueXRAxis.h"
#include "tovra/input/InputValueXRControllerJoystick.h"
#include "tovra/input/InputXRButtonHeld.h"
#include "tovra/input/InputXRButtonPress.h"
#include "tovra/input/InputXRButtonRelease.h"
#include "tovra/input/InputXRButtonTimeout.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace tovra {

namespace {

// Shared by the four conditions, so that a change here moves them together in the catalogue.
const char* const kConditionCategory = "XR/Input";

// Built anew for each entry, so that the four conditions show the same key and wording for the
// hand.
scenefile::CatalogueParameter ControllerParameter() {
    return {"controller", "The hand controller to read: Right or Left."};
}

// Used by the three button conditions; the axis condition lists an axis and a comparison instead.
scenefile::CatalogueParameter ButtonParameter() {
    return {"button", "The controller button to test."};
}

}  // namespace

// The registry belongs to the caller, and nothing is kept here between calls.
void RegisterInputTypes(scenefile::TypeRegistry& registry) {
    registry.Register<InputXRButtonPress>("InputXRButtonPress")
        .Description("A controller button input that performs when the button goes down.");
    registry.Register<InputXRButtonRelease>("InputXRButtonRelease")
        .Description("A controller button input that performs when the button comes up.");
    registry.Register<InputXRButtonHeld>("InputXRButtonHeld")
        .Description("A controller button input that performs every frame the button is held.");
    registry.Register<InputXRButtonTimeout>("InputXRButtonTimeout")
        .Description(
            "A controller button input that performs on release before a timeout, or once the "
            "button has been held that long.");
    registry.Register<InputValueXRAxis>("InputValueXRAxis")
        .Description("A number input: one controller axis (trigger, grip, a stick axis).");
    registry.Register<InputValueXRControllerJoystick>("InputValueXRControllerJoystick")
        .Description("A two-axis input: a controller's stick.");

    // The button conditions differ in time: this one tests the present state, while the press and
    // release ones below report a change since their own last evaluation.
    registry.Register<ConditionXRButtonHeldDown>("ConditionXRButtonHeldDown")
        .Catalogue({"XR Button Held Down",
                    kConditionCategory,
                    "True while the chosen button of the hand controller is down.",
                    {"XR", "controller", "button", "held", "down"},
                    {ControllerParameter(), ButtonParameter()}});
    registry.Register<ConditionXRButtonPress>("ConditionXRButtonPress")
        .Catalogue({"XR Button Press",
                    kConditionCategory,
                    "True when the chosen button of the hand controller has gone down since this "
                    "condition was last evaluated.",
                    {"XR", "controller", "button", "press", "down"},
                    {ControllerParameter(), ButtonParameter()}});
    registry.Register<ConditionXRButtonRelease>("ConditionXRButtonRelease")
        .Catalogue({"XR Button Release",
                    kConditionCategory,
                    "True when the chosen button of the hand controller has come up since this "
                    "condition was last evaluated.",
                    {"XR", "controller", "button", "release", "up"},
                    {ControllerParameter(), ButtonParameter()}});
    // The one condition that spells out parameters of its own, next to the shared controller one.
    registry.Register<ConditionXRAxis>("ConditionXRAxis")
        .Catalogue({"XR Axis",
                    kConditionCategory,
                    "Compares an axis of the hand controller (joystick x or y, trigger or grip) "
                    "with a number.",
                    {"XR", "controller", "axis", "joystick", "trigger", "grip", "compare"},
                    {ControllerParameter(),
                     {"axis", "The controller axis to read."},
                     {"m_CompareTo", "The comparison applied to the axis value."}}});
}

}  // namespace tovra
