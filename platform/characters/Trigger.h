#pragma once
// A scene component that runs a visual script when something happens: at start, when an
// interactive is used (the one set, or the one on this object) or when an input button starts.
// It checks its conditions, then runs its instructions with self = this object and target = the
// object that set it off (the interacting character's). While a run is going, further triggers
// are ignored, so an instruction's state is never shared by two runs.

#include "tovra/platform/characters/ConditionList.h"
#include "tovra/platform/characters/InputPropertyButton.h"
#include "tovra/platform/characters/InstructionList.h"
#include "tovra/platform/characters/Interactive.h"
#include "tovra/platform/characters/OwnedInputs.h"
#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/EnumDescription.h"

namespace characters {

class Character;

class Trigger : public engine::Component {
public:
    enum class TriggerType { OnStart = 0, OnInteract = 1, OnInputPress = 2 };

    // Checks the conditions and, when met, starts the instructions. Returns whether it ran.
    bool Execute(engine::GameObject* target = nullptr);
    bool IsRunning() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void DescribeSettings(engine::SettingsVisitor& settings) override;
    void DescribeOperations(engine::OperationVisitor& operations) override;

    TriggerType m_TriggerType = TriggerType::OnStart;
    engine::Ref<Interactive> m_Interactive;
    InputPropertyButton m_Input;
    ConditionList m_Conditions;
    InstructionList m_Instructions;

private:
    void OnInteract(Character* character);
    void OnInputStart();
    Interactive* Watched() const;

    engine::Ref<Interactive> listening_;
    engine::RoutineHandle run_;
    // m_Input's source, served through the settings like a unit's.
    OwnedInputs ownedInputs_;
};

const engine::EnumDescription& DescribeEnum(Trigger::TriggerType);

}  // namespace characters
