/*
 * Turns one of three events into a run of the instruction list. OnEnable hooks up the chosen
 * event, except for OnStart, which is handled in Start; the handlers all end in Execute, which
 * refuses or starts the run. The interactive that was subscribed to is kept in listening_, so
 * Start can tell whether a second attempt is needed and OnDisable knows where to unsubscribe.
 */
#include "tovra/platform/characters/Trigger.h"

#include <fmt/format.h>

#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/GameObject.h"
#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/OperationVisitor.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

const engine::EnumDescription& DescribeEnum(Trigger::TriggerType) {
    static const engine::EnumDescription description(
        "TriggerType", {{"OnStart", 0}, {"OnInteract", 1}, {"OnInputPress", 2}});
    return description;
}

// An interactive that is set wins over one on this object; the result is null when there is
// neither.
Interactive* Trigger::Watched() const {
    if (m_Interactive) {
        return m_Interactive.Get();
    }
    return GetGameObject().GetComponent<Interactive>();
}

bool Trigger::IsRunning() const {
    return run_ && IsRoutineRunning(run_);
}

// A trigger that arrives during a run, or while the conditions fail, is dropped and not queued.
// Both cases return false, and the event handlers ignore the result.
bool Trigger::Execute(engine::GameObject* target) {
    if (IsRunning()) {
        return false;
    }
    Args args(&GetGameObject(), target);
    if (!m_Conditions.Check(args)) {
        return false;
    }
    run_ = StartRoutine(m_Instructions.Run(args));
    return true;
}

void Trigger::OnInteract(Character* character) {
    Execute(character != nullptr ? &character->GetGameObject() : nullptr);
}

void Trigger::OnInputStart() {
    Execute(nullptr);
}

// Input sources are started whatever the trigger type, but Update polls them only for
// OnInputPress.
void Trigger::Awake() {
    ownedInputs_.Start(*this, InputContext{&GetScene()});
}

void Trigger::OnEnable() {
    if (m_TriggerType == TriggerType::OnInteract) {
        if (Interactive* watched = Watched()) {
            watched->EventInteract.AddUnique<&Trigger::OnInteract>(this);
            listening_.Reset(watched);
        }
    } else if (m_TriggerType == TriggerType::OnInputPress) {
        m_Input.RegisterStart<&Trigger::OnInputStart>(this);
    }
}

void Trigger::Start() {
    if (m_TriggerType == TriggerType::OnStart) {
        Execute(nullptr);
    } else if (m_TriggerType == TriggerType::OnInteract && !listening_) {
        // The interactive may have been added after this component was enabled.
        if (Interactive* watched = Watched()) {
            watched->EventInteract.AddUnique<&Trigger::OnInteract>(this);
            listening_.Reset(watched);
        } else {
            engine::Log::Warning(fmt::format("{0}: a trigger on interact needs an Interactive",
                                             GetGameObject().Name()));
        }
    }
}

void Trigger::Update() {
    if (m_TriggerType == TriggerType::OnInputPress) {
        ownedInputs_.Update();
    }
}

// Unsubscribes from listening_ and not from Watched(), because m_Interactive may have been changed
// since the subscription. The button handler is forgotten without looking at the type, so changing
// m_TriggerType while enabled leaves no handler behind.
void Trigger::OnDisable() {
    if (Interactive* watched = listening_.Get()) {
        watched->EventInteract.Remove<&Trigger::OnInteract>(this);
    }
    listening_.Reset();
    m_Input.ForgetStart<&Trigger::OnInputStart>(this);
    ownedInputs_.Disable();
}

void Trigger::OnDestroy() {
    ownedInputs_.Dispose();
}

void Trigger::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("m_TriggerType", m_TriggerType,
             "What starts the instructions: the start, an interaction with m_Interactive, or a "
             "press of m_Input.");
    settings("m_Interactive", m_Interactive,
             "The interactive whose interaction triggers (OnInteract).");
    settings("m_Input", m_Input, "The button whose press triggers (OnInputPress).");
    settings("m_Conditions", m_Conditions, "All must hold for the instructions to run.");
    settings("m_Instructions", m_Instructions, "Run in order when triggered.");
}

// The operation's text argument is ignored and the target is null; the running check and the
// conditions still apply.
void Trigger::DescribeOperations(engine::OperationVisitor& operations) {
    operations("Execute", [this](std::string_view) { Execute(nullptr); });
}

}  // namespace characters
