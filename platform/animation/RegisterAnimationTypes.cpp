/*
 * Enters the animation types in the scene type registry it is given, each under a string equal to
 * its C++ class name. The components, from the animator to the constraints, also get a catalogue
 * entry with a title, a group, a summary and a line for each listed setting. The base constraint
 * type and the plain records get a single description. No state is kept here: everything goes into
 * the registry.
 */
#include "tovra/platform/animation/RegisterAnimationTypes.h"

#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/animation/MultiParentConstraint.h"
#include "tovra/platform/animation/RigBuilder.h"
#include "tovra/platform/animation/SkinnedMeshRenderer.h"
#include "tovra/platform/animation/TwoBoneIKConstraint.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace animation {

void RegisterAnimationTypes(scenefile::TypeRegistry& registry) {
    // The braces are read by position: title, group, summary, a list of short words, then pairs of
    // setting name and explanation. The summary's adjacent literals are joined into one string, so
    // the space ending the first piece keeps two words apart.
    registry.Register<Animator>("Animator")
        .Catalogue({"Animator",
                    "Animation",
                    "Plays clips with named events, holds bool parameters and the humanoid "
                    "avatar, and runs the IK pass with hand and foot goals.",
                    {"animation", "humanoid", "avatar", "ik", "events"},
                    {{"avatar", "Humanoid bones of the model."},
                     {"parameters", "Named bool parameters."},
                     {"clips", "Clips with their length, looping, events and root motion."},
                     {"defaultClip", "Clip played from the start."},
                     {"speed", "Playback speed factor."},
                     {"applyRootMotion", "Whether the root motion moves this object."}}});
    registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .Catalogue({"Skinned Mesh Renderer",
                    "Animation",
                    "A skinned mesh with named blend shapes and this renderer's weights.",
                    {"mesh", "blend shape", "skin"},
                    {{"sharedMesh", "The mesh and its blend shapes."},
                     {"m_BlendShapeWeights", "Weight of each blend shape, by index."}}});
    // The constraints are no setting of the rig: GatherConstraints finds them by walking the
    // objects below it.
    registry.Register<Rig>("Rig").Catalogue(
        {"Rig",
         "Animation Rigging",
         "Holds the constraints below it, applied with its weight.",
         {"rig", "constraint"},
         {{"weight", "How much the rig's constraints apply."}}});
    registry.Register<RigBuilder>("RigBuilder")
        .Catalogue({"Rig Builder",
                    "Animation Rigging",
                    "Applies its rig layers each frame after the animator.",
                    {"rig", "layers", "ik"},
                    {{"layers", "Rigs, each with an active flag."}}});
    // Entered through RegisterBase, unlike the concrete types. It is the base
    // MultiParentConstraint derives from, and the type Rig::Gather casts components to.
    registry.RegisterBase<RigConstraint>("RigConstraint").Description("Any rig constraint.");
    registry.Register<TwoBoneIKConstraint>("TwoBoneIKConstraint")
        .Catalogue({"Two Bone IK Constraint",
                    "Animation Rigging",
                    "Bends a root-mid-tip chain so that its tip reaches the target.",
                    {"ik", "arm", "leg", "two bone"},
                    {{"weight", "How much the constraint applies."},
                     {"data", "Chain, target, hint and their weights."}}});
    // Both setting names repeat the strings MultiParentConstraint::DescribeSettings passes, so a
    // setting renamed there has to be renamed here to keep matching.
    registry.Register<MultiParentConstraint>("MultiParentConstraint")
        .Catalogue({"Multi-Parent Constraint",
                    "Animation Rigging",
                    "Moves and turns an object as a child of its weighted sources.",
                    {"parent", "follow", "head"},
                    {{"weight", "How much the constraint applies."},
                     {"data", "Constrained object, sources, offsets and axes."}}});

    registry.Register<HumanBone>("HumanBone").Description("One humanoid bone of a model.");
    registry.Register<Avatar>("Avatar").Description(
        "Which objects of a model are its humanoid bones.");
    registry.Register<AnimatorParameter>("AnimatorParameter")
        .Description("A named bool parameter of an animator.");
    registry.Register<AnimationEvent>("AnimationEvent")
        .Description("A named operation called at a time of a clip.");
    registry.Register<AnimationClip>("AnimationClip")
        .Description("A clip: its length, looping, timed events and root motion.");
    registry.Register<Mesh>("Mesh").Description("A mesh's name and its blend shapes.");
    registry.Register<RigLayer>("RigLayer").Description("A rig and whether it is applied.");
    registry.Register<TwoBoneIKConstraintData>("TwoBoneIKConstraintData")
        .Description("The chain, target and hint of a two-bone IK constraint, and their weights.");
    // The element type of sourceObjects. MultiParentConstraint clamps each weight to 0..1 and
    // divides by the sum over the sources present: weights 0.5 and 0.25 give shares of 2/3 and
    // 1/3, and a weight of 2 counts as 1.
    registry.Register<WeightedTransform>("WeightedTransform")
        .Description("A source object and its weight.");
    // The type behind the constraint's "data" setting. Its own setting names and explanations come
    // from its DescribeSettings.
    registry.Register<MultiParentConstraintData>("MultiParentConstraintData")
        .Description("What a multi-parent constraint moves, what it follows, and on which axes.");
}

}  // namespace animation
