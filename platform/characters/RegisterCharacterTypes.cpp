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

void RegisterCharacterTypes(scenefile::TypeRegistry& registry) {
    // Components.
    registry.Register<Character>("Character");
    registry.Register<Interactive>("Interactive");
    registry.Register<Trigger>("Trigger");

    // Units and their slots.
    registry.RegisterBase<Unit>("Unit");
    registry.RegisterBase<UnitPlayer>("UnitPlayer");
    registry.RegisterBase<UnitMotion>("UnitMotion");
    registry.RegisterBase<UnitDriver>("UnitDriver");
    registry.RegisterBase<UnitFacing>("UnitFacing");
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
    registry.Register<UnitAnimation>("UnitAnimation")
        .Catalogue({"Animation",
                    "Animation",
                    "The Character's model, its animator and root motion",
                    {"Animation", "Mannequin"},
                    {}});
    registry.Register<MotionAcceleration>("MotionAcceleration");
    registry.Register<MotionJump>("MotionJump");
    registry.Register<MotionDash>("MotionDash");
    registry.Register<Axonometry>("Axonometry");
    registry.Register<CharacterInteraction>("CharacterInteraction");

    // Interaction modes.
    registry.RegisterBase<InteractionMode>("InteractionMode");
    registry.Register<InteractionModeDistance>("InteractionModeDistance")
        .Catalogue({"Distance",
                    "Distance",
                    "Selects the interactive closest to the Character",
                    {"Interaction"},
                    {}});

    // Input sources.
    registry.RegisterBase<InputButtonBase>("InputButtonBase");
    registry.RegisterBase<InputValueFloatBase>("InputValueFloatBase");
    registry.RegisterBase<InputValueVector2Base>("InputValueVector2Base");
    registry.Register<InputValueFloatConstant>("InputValueFloatConstant");
    registry.Register<InputValueVector2Constant>("InputValueVector2Constant");

    // Visual scripting.
    registry.RegisterBase<Instruction>("Instruction");
    registry.RegisterBase<Condition>("Condition");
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
    registry.RegisterBase<PropertyTypeGetGameObject>("PropertyTypeGetGameObject");
    registry.Register<GetGameObjectNone>("GetGameObjectNone");
    registry.Register<GetGameObjectSelf>("GetGameObjectSelf");
    registry.Register<GetGameObjectTarget>("GetGameObjectTarget");
    registry.Register<GetGameObjectPlayer>("GetGameObjectPlayer");
    registry.Register<GetGameObjectInstance>("GetGameObjectInstance");
    registry.RegisterBase<PropertyTypeGetDecimal>("PropertyTypeGetDecimal");
    registry.Register<GetDecimalConstant>("GetDecimalConstant");
}

}  // namespace characters
