/*
 * Turns the player's live state into trace samples and its callbacks into event-log records.
 * Attach finds the rig, the constructor adds listeners and keeps their ids, and the destructor
 * hands those ids back to whichever owners still live. Sample carries state from call to call: the
 * root position it stores gives the next call a velocity when there is no rigid body, and gives a
 * teleport event its starting point. Sample also notices a switched facing unit, so turn reports
 * reach the log only once it has run.
 */
#include "sim/PlayerProbe.h"

#include <cctype>

#include "sim/EventLog.h"
#include "tovra/embodiment/TovraCharacter.h"
#include "tovra/embodiment/XRCharacter.h"
#include "tovra/locomotion/driver/UnitDriverRigidbodyXR.h"
#include "tovra/platform/animation/Animator.h"
#include "tovra/platform/animation/HumanBodyBones.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/characters/IInteractive.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/physics/CapsuleCollider.h"
#include "tovra/platform/physics/Rigidbody.h"
#include "tovra/platform/xr/ActionBasedController.h"
#include "tovra/platform/xr/TeleportationProvider.h"

namespace sim {

namespace {

// Null for a character that is not an XRCharacter. The constructor then adds no interaction
// listeners, and the rest of the probe works as usual.
tovra::TovraInteraction* InteractionOf(characters::Character& character) {
    auto* xrCharacter = dynamic_cast<tovra::XRCharacter*>(&character);
    return xrCharacter != nullptr ? xrCharacter->InteractionPart() : nullptr;
}

// "left", "ray", "ui": the value's name in small letters; empty for None.
template <class E>
std::string LowerName(E value) {
    if (value == E::None) {
        return {};
    }
    std::string name = engine::EnumName(value);
    for (char& letter : name) {
        // std::tolower is undefined for negative values other than EOF, and char may be signed,
        // hence the step through unsigned char.
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    return name;
}

// The interface itself has no game object, so the path comes from the component behind it. The
// cast yields null for a null target and for a target that is no component, and both give an empty
// path.
std::string PathOfInteractive(engine::Scene& scene, characters::IInteractive* interactive) {
    auto* component = dynamic_cast<engine::Component*>(interactive);
    return component != nullptr ? scene.PathOf(component->GetGameObject()) : std::string();
}

}  // namespace

std::unique_ptr<PlayerProbe> PlayerProbe::Attach(engine::Scene& scene, EventLog& events) {
    tovra::TovraCharacter* rig = tovra::TovraCharacter::PlayerInstance(scene);
    // The constructor takes the character by reference, so a rig whose character is unset has to
    // be turned away before the dereference below.
    if (rig == nullptr || !rig->character) {
        return nullptr;
    }
    return std::make_unique<PlayerProbe>(scene, events, *rig, *rig->character);
}

PlayerProbe::PlayerProbe(engine::Scene& scene, EventLog& events, tovra::TovraCharacter& rig,
                         characters::Character& character)
    : scene_(scene), events_(events), rig_(&rig), character_(&character) {
    // A character without a rigid body leaves this empty, and Sample then works the velocity out
    // from root positions.
    body_.Reset(character.GetGameObject().GetComponent<physics::Rigidbody>());
    // The handlers capture this, so the probe must stay at one address while they are attached;
    // the deleted copy operations keep it there.
    land_ = character.EventLand.Add([this](float speed) { OnLand(speed); });
    jump_ = character.EventJump.Add([this](float force) { OnJump(force); });
    if (tovra::TovraInteraction* interaction = InteractionOf(character)) {
        haveInteraction_ = true;
        // The 0, 1 and 2 these three handlers pass are cast straight to InteractionPhase in
        // OnInteraction, so they must stay in step with that enum's values.
        focus_ = interaction->EventFocus.Add(
            [this](characters::Character*, characters::IInteractive* target,
                   tovra::InteractionSource source) { OnInteraction(0, target, source); });
        blur_ = interaction->EventBlur.Add(
            [this](characters::Character*, characters::IInteractive* target,
                   tovra::InteractionSource source) { OnInteraction(1, target, source); });
        interact_ = interaction->EventInteract.Add(
            [this](characters::Character*, characters::IInteractive* target,
                   tovra::InteractionSource source) { OnInteraction(2, target, source); });
    }
    teleportation_.Reset(xr::TeleportationProvider::FindIn(scene));
    if (teleportation_) {
        teleport_ = teleportation_->teleported.Add([this](const xr::TeleportRequest& request) {
            // The provider reports after the move: where the player stood is the last frame's
            // root; where it went is the spot for the feet.
            events_.Record(TeleportEvent{lastRoot_, request.destinationPosition});
        });
    }
}

PlayerProbe::~PlayerProbe() {
    if (characters::Character* character = character_.Get()) {
        // turnReporter_ is a plain pointer and may outlive its unit. It is followed only while the
        // character's present facing unit is still the one last seen by FollowFacingUnit.
        if (turnReporter_ != nullptr && character->Facing() == followedFacing_) {
            turnReporter_->turnReported.Remove(turn_);
        }
        character->EventLand.Remove(land_);
        character->EventJump.Remove(jump_);
        if (tovra::TovraInteraction* interaction = InteractionOf(*character);
            interaction != nullptr && haveInteraction_) {
            interaction->EventFocus.Remove(focus_);
            interaction->EventBlur.Remove(blur_);
            interaction->EventInteract.Remove(interact_);
        }
    }
    if (xr::TeleportationProvider* provider = teleportation_.Get()) {
        provider->teleported.Remove(teleport_);
    }
}

void PlayerProbe::OnLand(float verticalSpeed) {
    const characters::Character* character = character_.Get();
    // The feet are read during the callback, so the event holds the place of the landing itself,
    // not that of the last sample.
    events_.Record(LandingEvent{character ? character->Feet() : engine::Vector3(0), verticalSpeed});
}

// The force is dropped; a jump event keeps only where the feet were.
void PlayerProbe::OnJump(float) {
    const characters::Character* character = character_.Get();
    events_.Record(JumpEvent{character ? character->Feet() : engine::Vector3(0)});
}

void PlayerProbe::OnInteraction(int phase, characters::IInteractive* interactive,
                                tovra::InteractionSource source) {
    InteractionEvent event;
    event.phase = static_cast<InteractionPhase>(phase);
    event.hand = LowerName(source.hand);
    event.interactor = LowerName(source.interactor);
    event.object = PathOfInteractive(scene_, interactive);
    // A null target is still recorded, with an empty object path and the event's default position.
    if (interactive != nullptr) {
        event.position = interactive->InteractivePosition();
    }
    events_.Record(std::move(event));
}

// Runs at each sample and costs one pointer comparison while the unit stays the same. A change to
// no unit at all clears turnReporter_ too, because the cast of null is null.
void PlayerProbe::FollowFacingUnit(characters::Character& character) {
    const characters::UnitFacing* facing = character.Facing();
    if (facing == followedFacing_) {
        return;
    }
    // A replaced unit is gone with its event: there is nothing to take the listener off.
    followedFacing_ = facing;
    // A facing unit need not be a TurnReporter. If it is not, turn_ keeps its old id, which does
    // no harm because the destructor tests turnReporter_ first.
    turnReporter_ = dynamic_cast<tovra::TurnReporter*>(character.Facing());
    if (turnReporter_ != nullptr) {
        turn_ = turnReporter_->turnReported.Add(
            [this](const tovra::TurnReport& report) { OnTurnReport(report); });
    }
}

void PlayerProbe::OnTurnReport(const tovra::TurnReport& report) {
    switch (report.kind) {
        case tovra::TurnReport::Kind::SnapStep:
            events_.Record(SnapStepEvent{report.axis, report.degrees});
            break;
        case tovra::TurnReport::Kind::RollToggle:
            events_.Record(RollToggleEvent{report.roll});
            break;
        case tovra::TurnReport::Kind::Reset:
            events_.Record(ResetEvent{"rotation"});
            break;
    }
}

void PlayerProbe::Sample(engine::Scene&, float deltaTime, TraceSample& sample) {
    // Starting from a fresh sample keeps the last frame's values out of fields whose source is
    // absent now. With the character gone, the whole sample stays at its defaults.
    sample = TraceSample{};
    characters::Character* character = character_.Get();
    if (character == nullptr) {
        return;
    }
    FollowFacingUnit(*character);
    const engine::Transform& root = character->GetTransform();
    sample.rootPosition = root.Position();
    // The body's own velocity comes first. Without a body it is the root's change over the frame:
    // 0.1 along x in 0.02 seconds gives 5. The first sample has no earlier root and a zero
    // deltaTime cannot be divided by, so both leave the default.
    if (physics::Rigidbody* body = body_.Get()) {
        sample.rootVelocity = body->Velocity();
    } else if (haveLastRoot_ && deltaTime > 0) {
        sample.rootVelocity = (sample.rootPosition - lastRoot_) / deltaTime;
    }
    // Stored after the velocity, or the difference above would come out as zero. It is stored with
    // a rigid body as well, because the teleport handler reads it.
    lastRoot_ = sample.rootPosition;
    haveLastRoot_ = true;
    sample.feetHeight = character->Feet().y;
    if (const characters::UnitDriver* driver = character->Driver()) {
        sample.grounded = driver->IsGrounded();
    }
    if (const characters::UnitMotion* motion = character->Motion()) {
        sample.motionHeight = motion->Height();
    }
    const engine::Vector3 euler = root.EulerAngles();
    sample.pitch = euler.x;
    sample.yaw = euler.y;
    sample.roll = euler.z;
    // The rigid-body driver applies its drag itself; other bodies have their own.
    if (const auto* driver =
            dynamic_cast<const tovra::UnitDriverRigidbodyXR*>(character->Driver())) {
        sample.drag = driver->AppliedDrag();
    } else if (physics::Rigidbody* body = body_.Get()) {
        sample.drag = body->Drag();
    }
    if (const characters::UnitMotion* motion = character->Motion()) {
        sample.moveDirection = motion->MoveDirection();
    }
    if (const characters::UnitPlayer* player = character->Player()) {
        sample.inputDirection = player->InputDirection();
    }
    if (tovra::TovraCharacter* rig = rig_.Get()) {
        if (rig->head) {
            sample.headPosition = rig->head->Position();
        }
        // This yaw is the body collider's own and can differ from the root's yaw above. The height
        // is filled in only when that object carries a capsule.
        if (const engine::Transform* body = rig->bodyCollider.Get()) {
            sample.bodyYaw = body->EulerAngles().y;
            if (const auto* capsule =
                    body->GetGameObject().GetComponent<physics::CapsuleCollider>()) {
                sample.bodyHeight = capsule->Height();
            }
        }
        if (rig->leftHand) {
            sample.leftHandPosition = rig->leftHand->GetTransform().Position();
        }
        if (rig->rightHand) {
            sample.rightHandPosition = rig->rightHand->GetTransform().Position();
        }
    }
}

void PlayerProbe::SampleBones(std::vector<BonePose>& bones) {
    // Cleared before the checks, so a missing character, animation unit or animator gives an empty
    // list, not the previous call's bones.
    bones.clear();
    const characters::Character* character = character_.Get();
    const characters::UnitAnimation* animation =
        character != nullptr ? character->Animation() : nullptr;
    const animation::Animator* model = animation != nullptr ? animation->Animator() : nullptr;
    if (model == nullptr) {
        return;
    }
    for (int i = 0; i < animation::kHumanBoneCount; ++i) {
        const auto bone = static_cast<animation::HumanBodyBones>(i);
        // Bones for which the model has no transform are skipped, so the list can be shorter than
        // kHumanBoneCount and an entry's index is not its bone number; the name tells which bone
        // it is.
        if (const engine::Transform* transform = model->GetBoneTransform(bone)) {
            bones.push_back(BonePose{animation::DescribeEnum(bone).NameOf(i), transform->Position(),
                                     transform->Rotation()});
        }
    }
}

}  // namespace sim
