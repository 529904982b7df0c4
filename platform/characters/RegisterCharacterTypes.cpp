/*
 * Fills a type registry for the character framework, tying each class to a string name and to the
 * text scene authors read. Concrete types go in through Register and the abstract bases through
 * RegisterBase. CatalogueOf, in the header, later walks the filled registry and skips entries
 * without a create function. No call here says which base a type belongs to: CatalogueOf finds
 * that out by creating an instance and trying a dynamic_cast, so the grouping below is for
 * readers, while the order of the calls decides the order of the lists.
 */
#include "tovra/platform/characters/RegisterCharacterTypes.h"

#include "tovra/platform/characters/Axonometry.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/CharacterInteraction.h"
#include "tovra/platform/characters/Condition.h"
#include "tovra/platform/characters/GetDecimalConstant.h"
#include "tovra/platform/characters/GetGameObjectInstance.h"
#include "tovra/platform/characters/GetGameObjectNone.h"
#include "tovra/platform/characters/GetGameObjectPlayer.h"
#include "tovra/platform/characters/GetGameObjectSelf.h"
#include "tovra/platform/characters/GetGameObjectTarget.h"
#include "tovra/platform/characters/InputButtonBase.h"
#include "tovra/platform/characters/InputValueFloatConstant.h"
#include "tovra/platform/characters/InputValueVector2Constant.h"
#include "tovra/platform/characters/Instruction.h"
#include "tovra/platform/characters/InstructionLog.h"
#include "tovra/platform/characters/InstructionWait.h"
#include "tovra/platform/characters/InteractionModeDistance.h"
#include "tovra/platform/characters/Interactive.h"
#include "tovra/platform/characters/MotionAcceleration.h"
#include "tovra/platform/characters/MotionDash.h"
#include "tovra/platform/characters/MotionJump.h"
#include "tovra/platform/characters/Trigger.h"
#include "tovra/platform/characters/UnitDriverTransform.h"
#include "tovra/platform/characters/UnitFacingDirection.h"
#include "tovra/platform/characters/UnitMotionController.h"
#include "tovra/platform/characters/UnitPlayerIdle.h"

namespace characters {

// Deriving from a base is not enough to be offered to authors: CatalogueOf sees a type once it has
// its own Register call in the registry. The name string is written separately from the template
// argument, so renaming a class leaves its registered name alone, whereas editing the string
// changes the name that scene files have to use.
void RegisterCharacterTypes(scenefile::TypeRegistry& registry) {
    // Components.
    registry.Register<Character>("Character")
        .Description(
            "A character: runs its units (player, motion, driver, facing, animation) and its "
            "interaction unit.");
    // Trigger looks for this component on its own object when its m_Interactive is not set.
    registry.Register<Interactive>("Interactive")
        .Description(
            "Something a character can focus and interact with; Trigger scripts can start on its "
            "interactions.");
    // The three ways of starting in this text mirror TriggerType (OnStart, OnInteract,
    // OnInputPress), so a new value there means changing this sentence as well as DescribeEnum.
    registry.Register<Trigger>("Trigger").Description(
        "Runs a list of instructions, when its conditions hold, on start, on an interaction with "
        "an interactive, or on a button press.");

    // Units and their slots.
    registry.RegisterBase<Unit>("Unit").Description("Any unit of a character.");
    // These slot bases are what a list is asked for by type: CatalogueOf<UnitPlayer> keeps an
    // entry when its instance casts to UnitPlayer, while CatalogueOf<Unit> takes in the units of
    // all slots.
    registry.RegisterBase<UnitPlayer>("UnitPlayer")
        .Description("Player units: read the controls into the character's input direction.");
    registry.RegisterBase<UnitMotion>("UnitMotion")
        .Description("Motion units: speeds, gravity, jumps and the character's height.");
    registry.RegisterBase<UnitDriver>("UnitDriver")
        .Description("Driver units: move the character's body.");
    registry.RegisterBase<UnitFacing>("UnitFacing")
        .Description("Facing units: turn the character.");
    // A catalogue entry holds a title, a path, a sentence of description, a list of words and a
    // list of parameters, in that order. The last list is empty for the units here.
    registry.Register<UnitPlayerIdle>("UnitPlayerIdle")
        .Catalogue({"Idle", "Idle", "Character module that requests no movement", {"Player"}, {}});
    registry.Register<UnitMotionController>("UnitMotionController")
        .Catalogue({"Motion Controller",
                    "Motion Controller",
                    "Motion system that defines how the Character responds to external stimulus",
                    {"Motion", "Speed", "Jump"},
                    {}});
    registry.Register<UnitDriverTransform>("UnitDriverTransform")
        .Catalogue({"Transform",
                    "Transform",
                    "Moves the Character's transform directly, without physics",
                    {"Driver"},
                    {}});
    registry.Register<UnitFacingDirection>("UnitFacingDirection")
        .Catalogue({"Motion Direction",
                    "Motion Direction",
                    "Turns the Character toward the direction it moves in",
                    {"Facing", "Rotation"},
                    {}});
    // The animation slot has no separate abstract base: UnitAnimation derives straight from Unit
    // and can be created itself, so it goes through Register even though other units may derive
    // from it.
    registry.Register<UnitAnimation>("UnitAnimation")
        .Catalogue({"Animation",
                    "Animation",
                    "The Character's model, its animator and root motion",
                    {"Animation", "Mannequin"},
                    {}});
    // The motion records carry a plain Description, without the title, path and word list that the
    // units have.
    registry.Register<MotionAcceleration>("MotionAcceleration")
        .Description("Whether and how fast speed builds up and falls off.");
    registry.Register<MotionJump>("MotionJump")
        .Description("Whether, how often and how high the character jumps.");
    registry.Register<MotionDash>("MotionDash").Description("How the character dashes.");
    registry.Register<Axonometry>("Axonometry")
        .Description("Projects movement and facing onto a view; the default projects nothing.");
    registry.Register<CharacterInteraction>("CharacterInteraction")
        .Description(
            "A character's own interaction unit: picks the interactive within reach with the "
            "lowest priority.");

    // Interaction modes.
    registry.RegisterBase<InteractionMode>("InteractionMode")
        .Description("Interaction modes: rank the interactives a character can reach.");
    registry.Register<InteractionModeDistance>("InteractionModeDistance")
        .Catalogue({"Distance",
                    "Distance",
                    "Selects the interactive closest to the Character",
                    {"Interaction"},
                    {}});

    // Input sources.
    registry.RegisterBase<InputButtonBase>("InputButtonBase")
        .Description("Button inputs: raise start, cancel and perform.");
    registry.RegisterBase<InputValueFloatBase>("InputValueFloatBase").Description("Number inputs.");
    registry.RegisterBase<InputValueVector2Base>("InputValueVector2Base")
        .Description("Two-axis inputs (sticks).");
    registry.Register<InputValueFloatConstant>("InputValueFloatConstant")
        .Description("A number input that always reads its value.");
    registry.Register<InputValueVector2Constant>("InputValueVector2Constant")
        .Description("A two-axis input that always reads its value.");

    // Visual scripting.
    registry.RegisterBase<Instruction>("Instruction")
        .Description("Instructions of a visual script.");
    // Just the base is registered at this point; a concrete condition appears in
    // CatalogueOf<Condition> once it has a Register call of its own.
    registry.RegisterBase<Condition>("Condition").Description("Conditions of a visual script.");
    // Here the path differs from the title: "Time/Wait" places Wait under Time. The last list
    // pairs a parameter's name with its explanation, in this case Seconds.
    registry.Register<InstructionWait>("InstructionWait")
        .Catalogue({"Wait",
                    "Time/Wait",
                    "Waits a number of seconds before the next instruction",
                    {"Wait", "Delay", "Time"},
                    {{"Seconds", "How long to wait, in seconds of game time"}}});
    registry.Register<InstructionLog>("InstructionLog")
        .Catalogue({"Log",
                    "Debug/Log",
                    "Writes a line to the log",
                    {"Log", "Debug"},
                    {{"Text", "The line to write"}}});
    // Object getters and number getters are two families with separate bases, because Get returns
    // a GameObject pointer in one and a float in the other. The dynamic_cast in CatalogueOf keeps
    // their lists apart.
    registry.RegisterBase<PropertyTypeGetGameObject>("PropertyTypeGetGameObject")
        .Description("Ways of naming an object in a script.");
    registry.Register<GetGameObjectNone>("GetGameObjectNone").Description("No object.");
    // For a Trigger this is the object that holds the Trigger component, which it passes first
    // when it builds its Args.
    registry.Register<GetGameObjectSelf>("GetGameObjectSelf")
        .Description("The object the script runs on.");
    // A Trigger fills the target with the interacting character's object. It is null when the run
    // comes from the start, a button press or the Execute operation, so scripts started in those
    // ways have no target to name.
    registry.Register<GetGameObjectTarget>("GetGameObjectTarget")
        .Description("The script's target object.");
    registry.Register<GetGameObjectPlayer>("GetGameObjectPlayer")
        .Description("The player character's object.");
    registry.Register<GetGameObjectInstance>("GetGameObjectInstance")
        .Description("A fixed object of the scene.");
    registry.RegisterBase<PropertyTypeGetDecimal>("PropertyTypeGetDecimal")
        .Description("Ways of giving a number in a script.");
    registry.Register<GetDecimalConstant>("GetDecimalConstant").Description("A fixed number.");
}

}  // namespace characters
