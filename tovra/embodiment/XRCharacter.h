#pragma once
// The VR player's character: the framework character with its own XR interaction part, which the
// hands' interactor bridges drive, and a link to the player rig on the same object. The
// framework's passes, units and parts run unchanged; this class only adds to creation and
// destruction.

#include <memory>

#include "tovra/embodiment/TovraInteraction.h"
#include "tovra/platform/characters/Character.h"
#include "tovra/platform/engine/Object.h"

namespace tovra {

class TovraCharacter;

class XRCharacter : public characters::Character {
public:
    XRCharacter();

    // The XR interaction part. Holding the component as a plain framework character reaches the
    // framework's own interaction unit instead.
    TovraInteraction& Interaction() { return *m_Interaction; }
    TovraInteraction* InteractionPart() const { return m_Interaction.get(); }

    void Awake() override;
    void OnDestroy() override;
    void DescribeSettings(engine::SettingsVisitor& settings) override;

    // Serialised, so a scene may carry its own instance; made on construction.
    std::unique_ptr<TovraInteraction> m_Interaction;
    // The player rig found at creation; none when the object has none.
    engine::Ref<TovraCharacter> XRRig;
};

}  // namespace tovra
