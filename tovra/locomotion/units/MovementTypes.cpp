/*
 * Binds nine movement types (the motion unit, the rigid-body driver, three player units and four
 * turning units) to the names a scene-type registry knows them by. Each step pairs a C++ type with
 * its name, and the call chained to it attaches the texts that describe the type. No state is kept
 * here: everything goes into the registry the caller passes in.
 */
#include "tovra/locomotion/units/MovementTypes.h"

#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"
#include "tovra/locomotion/units/UnitFacingXRSmoothTurn.h"
#include "tovra/locomotion/units/UnitFacingXRSmoothTurn6DOF.h"
#include "tovra/locomotion/units/UnitFacingXRSnapTurn.h"
#include "tovra/locomotion/units/UnitFacingXRSnapTurn6DOF.h"
#include "tovra/locomotion/units/UnitMotionControllerXR.h"
#include "tovra/locomotion/units/UnitPlayerXRFlyingMovement.h"
#include "tovra/locomotion/units/UnitPlayerXRStandardMovement.h"
#include "tovra/locomotion/units/UnitPlayerXRTeleportMovement.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace tovra {

// The quoted names are what stored data refers to, so they must stay stable. A C++ class can be
// renamed by changing only the template argument, but a changed string no longer matches scenes or
// recordings that hold the old one.
void RegisterMovementTypes(scenefile::TypeRegistry& registry) {
    registry.Register<UnitMotionControllerXR>("UnitMotionControllerXR")
        .Catalogue({"XR Motion Controller",
                    "XR Motion Controller",
                    "Motion system that defines how the XR Character responds to external stimulus",
                    {},
                    {}});
    // The driver gets a plain description where the other eight types get a catalogue entry, so no
    // title or slash-separated path is given for it.
    registry.Register<UnitDriverRigidbodyXR>("UnitDriverRigidbodyXR")
        .Description(
            "The XR player's driver: a rigid body with a capsule fitted under the tracked head; "
            "ground checks, gravity, jumps, walking and flying.");
    registry.Register<UnitPlayerXRStandardMovement>("UnitPlayerXRStandardMovement")
        .Catalogue({"XR Standard Movement",
                    "XR/Standard Movement",
                    "Character module for Standard XR rig",
                    {},
                    {}});
    registry.Register<UnitPlayerXRFlyingMovement>("UnitPlayerXRFlyingMovement")
        .Catalogue({"XR Flying Movement",
                    "XR/Flying Movement",
                    "Character module for flying XR rig",
                    {},
                    {}});
    registry.Register<UnitPlayerXRTeleportMovement>("UnitPlayerXRTeleportMovement")
        .Catalogue({"XR Teleport Movement",
                    "XR/Teleport Movement",
                    "Character module for Teleport movement",
                    {},
                    {}});
    // This unit only supplies a direction to face. The turn itself comes from the framework's
    // facing pass, so its speed is the motion unit's and not a setting of this type.
    registry.Register<UnitFacingXRSmoothTurn>("UnitFacingXRSmoothTurn")
        .Catalogue({"XR Smooth Rotation",
                    "XR/XR Smooth Rotation",
                    "Rotates the XR Character smoothly around a pivot",
                    {},
                    {}});
    // Unlike the plain smooth unit, this one rotates the character itself, and it needs a head as
    // well as a pivot.
    registry.Register<UnitFacingXRSmoothTurn6DOF>("UnitFacingXRSmoothTurn6DOF")
        .Catalogue({"XR Smooth Rotation 6DOF",
                    "XR/XR Smooth Rotation 6DOF",
                    "Rotates the XR Character smoothly around a pivot in all degrees",
                    {},
                    {}});
    registry.Register<UnitFacingXRSnapTurn>("UnitFacingXRSnapTurn")
        .Catalogue({"XR Snap Rotation",
                    "XR/XR Snap Rotation",
                    "Rotates the XR Character around a pivot instantly by a fixed angle per press",
                    {},
                    {}});
    // The description is word for word that of the other snap unit, so the title and path tell the
    // two apart.
    registry.Register<UnitFacingXRSnapTurn6DOF>("UnitFacingXRSnapTurn6DOF")
        .Catalogue({"XR Snap Rotation 6DOF",
                    "XR/XR Snap Rotation 6DOF",
                    "Rotates the XR Character around a pivot instantly by a fixed angle per press",
                    {},
                    {}});
}

}  // namespace tovra
