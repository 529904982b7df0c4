/*
 * Registers the scene behaviours and the entry types of their lists with the type registry, each
 * under a string equal to its class name. Components receive a catalogue entry with a title, the
 * shared category, a summary, a word list and texts for some of their settings. The two entry
 * types, ActivatableObject and AnimationEventPair, receive only a description.
 */
#include "tovra/scene/SceneBehaviourTypes.h"

#include "tovra/platform/scenefile/TypeRegistry.h"
#include "tovra/scene/ActivatableObject.h"
#include "tovra/scene/AnimationEventActivator.h"
#include "tovra/scene/AnimationEventPair.h"
#include "tovra/scene/BirdRandomizer.h"
#include "tovra/scene/BlendshapeSync.h"
#include "tovra/scene/DetailedWaveAnimation.h"
#include "tovra/scene/HandOnObject.h"
#include "tovra/scene/MasterHierarchyController.h"
#include "tovra/scene/ObjectAActivator.h"
#include "tovra/scene/SyncHierarchyToMaster.h"
#include "tovra/scene/TextRoller.h"
#include "tovra/scene/ZeroGLimbAnimation.h"

namespace tovra {

// Setting names in the catalogue entries are plain strings that repeat those passed in
// DescribeSettings. The compiler cannot compare the two, so renaming a setting means changing both
// places.
void RegisterSceneBehaviourTypes(scenefile::TypeRegistry& registry) {
    const char* category = "Scene Behaviours";

    // The published state is each object's own active flag, not whether its parents are on too.
    // The walk starts at the children, so the component's own object is not in the map, and it is
    // skipped altogether while nobody listens. The last list is empty because the class describes
    // no settings of its own.
    registry.Register<MasterHierarchyController>("MasterHierarchyController")
        .Catalogue({"Master Hierarchy Controller",
                    category,
                    "Publishes the on/off state of every object below this one, by name, every "
                    "frame.",
                    {"hierarchy", "mirror", "active", "master"},
                    {}});
    // The published map has one entry per name, so objects that share a name below the master also
    // share a state: the one visited last.
    registry.Register<SyncHierarchyToMaster>("SyncHierarchyToMaster")
        .Catalogue({"Sync Hierarchy To Master",
                    category,
                    "Copies the published on/off states onto the objects of the same name below "
                    "this one while enabled.",
                    {"hierarchy", "mirror", "active", "sync"},
                    {}});

    // A Reflectable rather than a Component, so it is described as a piece of data. Its settings
    // carry their own texts in DescribeSettings.
    registry.Register<ActivatableObject>("ActivatableObject")
        .Description("An object a text roller switches on, and for how long.");
    registry.Register<TextRoller>("TextRoller")
        .Catalogue({"Text Roller",
                    category,
                    "Shows a list of objects one after another, each for its own time.",
                    {"sequence", "show", "timed", "text"},
                    {{"objectsToActivate", "The objects to show, in order, with their seconds."},
                     {"currentIndex", "The entry shown or to be shown next."}}});
    // Held by value in the activator's eventPairs, so it is not a component to be placed on an
    // object.
    registry.Register<AnimationEventPair>("AnimationEventPair")
        .Description("An animation event's name and the object it switches on.");
    // When several pairs carry the same event name, only the first one counts.
    registry.Register<AnimationEventActivator>("AnimationEventActivator")
        .Catalogue({"Animation Event Activator",
                    category,
                    "Switches an object on when an animation event of the given name fires.",
                    {"animation", "event", "activate"},
                    {{"eventPairs", "Event names and the object each switches on."}}});
    // BirdRandomizer passes its settings without any text, so the descriptions are given here.
    // Both limits are inclusive, but fewer objects appear when the list is shorter than the number
    // drawn or a drawn entry is empty.
    registry.Register<BirdRandomizer>("BirdRandomizer")
        .Catalogue({"Bird Randomizer",
                    category,
                    "Switches a random number of the listed objects on and the rest off.",
                    {"random", "birds", "activate", "shuffle"},
                    {{"birdObjects", "The objects to choose from."},
                     {"minActiveBirds", "The least number switched on."},
                     {"maxActiveBirds", "The most number switched on."}}});
    // This is one way to trigger the randomizer; it also offers RandomizeBirds and
    // OnObjectAActivated as operations that can be called by name.
    registry.Register<ObjectAActivator>("ObjectAActivator")
        .Catalogue({"Object A Activator",
                    category,
                    "Asks a Bird Randomizer for a new selection each time it is enabled.",
                    {"random", "birds", "enable"},
                    {{"birdRandomizer", "The randomizer to trigger."}}});

    registry.Register<ZeroGLimbAnimation>("ZeroGLimbAnimation")
        .Catalogue({"Zero-G Limb Animation",
                    category,
                    "Sways arms and legs slowly about a spread pose, as if floating.",
                    {"procedural", "animation", "float", "zero gravity", "limbs"},
                    {{"animationSpeed", "Angular speed of the sway, radians per second."},
                     {"animationScale", "Amplitude of the sway."}}});
    // The bones are absent from these texts because DescribeSettings describes them itself. The
    // speed given is the arm's; the fingers run at twice that rate.
    registry.Register<DetailedWaveAnimation>("DetailedWaveAnimation")
        .Catalogue({"Detailed Wave Animation",
                    category,
                    "Swings an arm and curls its fingers on two sine waves.",
                    {"procedural", "animation", "wave", "arm", "fingers"},
                    {{"speed", "Angular speed, radians per second."},
                     {"maxArmRotation", "Largest arm angle, degrees."},
                     {"maxFingerRotation", "Largest finger angle, degrees."}}});
    // Shape names are not compared, so meshes whose shapes are ordered differently receive weights
    // meant for other shapes.
    registry.Register<BlendshapeSync>("BlendshapeSync")
        .Catalogue({"Blendshape Sync",
                    category,
                    "Copies every blend-shape weight of one skinned mesh onto others, by index, "
                    "every frame.",
                    {"blend shape", "morph", "sync", "copy", "face"},
                    {{"mainObject", "The skinned mesh whose weights are copied."},
                     {"objectsToSync", "The skinned meshes that receive them."}}});
    // The animator setting is left out here: it has its text in DescribeSettings, and Start
    // replaces its value anyway. The distance is measured between the positions of the two
    // transforms, not between their surfaces.
    registry.Register<HandOnObject>("HandOnObject")
        .Catalogue({"Hand On Object",
                    category,
                    "Reaches the animator's right hand for a target object while the model is "
                    "near it.",
                    {"ik", "hand", "reach", "target"},
                    {{"targetObject", "The object to reach for."},
                     {"distanceThreshold", "How near the model must be, in engine units."}}});
}

}  // namespace tovra
