/*
 * Makes the player's character, rig, IK, avatar, calibration panel and interaction types known to
 * the scene file registry, each with a name and a description for people to read. The whole list
 * runs in one call and keeps no state of its own.
 */
#include "tovra/embodiment/EmbodimentTypes.h"

#include "tovra/embodiment/MotionXRJump.h"
#include "tovra/embodiment/TestDisplay.h"
#include "tovra/embodiment/TovraAvatar.h"
#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/embodiment/TovraIK.h"
#include "tovra/embodiment/TovraInteraction.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace tovra {

// The names are plain strings, separate from the C++ class names, so renaming a class does not
// rename it in scene files, while editing a string here does.
void RegisterEmbodimentTypes(scenefile::TypeRegistry& registry) {
    registry.Register<XRCharacter>("XRCharacter")
        .Description(
            "The player's character: the framework's character with the XR part of interaction "
            "(the hands' focus, blur and interact).");
    registry.Register<TovraCharacter>("TovraCharacter")
        .Description(
            "The player rig: head, hands and body collider, the player's height and arm length, "
            "and the model that follows the body.");
    registry.Register<TovraIK>("TovraIK").Description(
        "The full-body IK of the player's model: arms and legs reach their targets and the head "
        "follows the headset; calibrates the model to the player's height 2 s after start.");
    registry.Register<TovraAvatar>("TovraAvatar")
        .Description(
            "Dresses the player rig in a humanoid model from a .glb, .gltf or .vrm file at "
            "creation, in place of its mannequin, with the IK rig made again for it.");
    // The operations quoted in this description are bound by the same strings in
    // TestDisplay::DescribeOperations, so the two should change together.
    registry.Register<TestDisplay>("TestDisplay")
        .Description(
            "The calibration panel: shows the measured height, character height and arm length, "
            "and changes them through its operations (IncreaseHeight, DecreaseArm, ...).");
    // Registered although it does nothing, so that a scene which carries the component can still
    // name it.
    registry.Register<MotionXRJump>("MotionXRJump")
        .Description("A marker component a player may carry; it has no settings and does nothing.");
    registry.Register<TovraInteraction>("TovraInteraction")
        .Description(
            "The XR part of a character's interaction: focus, blur and interact from the hands.");
}

}  // namespace tovra
