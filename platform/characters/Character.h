#pragma once
// The character component: owns the unit kernel (player, motion, driver, facing and animation
// slots) and runs it. At creation (Awake) it binds its time mode to the scene clock, registers
// itself as the player character when flagged, starts the units in slot order and then its
// interaction unit; OnEnable and OnDisable enable and disable the units; each frame (Update) the
// units' OnUpdate run in slot order, then the interaction unit, then the motion unit's frame
// requests are cleared; each physics step (FixedUpdate) the units' OnFixedUpdate run in slot
// order; at destruction (OnDestroy) the units are disposed in slot order, then the interaction
// unit. A derived character overrides the lifecycle hooks and calls these first.

#include <memory>

#include "tovra/platform/characters/BusyState.h"
#include "tovra/platform/characters/CharacterInteraction.h"
#include "tovra/platform/characters/CharacterRagdoll.h"
#include "tovra/platform/characters/TimeMode.h"
#include "tovra/platform/characters/UnitAnimation.h"
#include "tovra/platform/characters/UnitDriver.h"
#include "tovra/platform/characters/UnitFacing.h"
#include "tovra/platform/characters/UnitMotion.h"
#include "tovra/platform/characters/UnitPlayer.h"
#include "tovra/platform/engine/Component.h"
#include "tovra/platform/engine/Event.h"
#include "tovra/platform/engine/Maths.h"

namespace characters {

class Character : public engine::Component {
public:
    // Made with the framework's plain units in every slot; a scene replaces them.
    Character();
    ~Character() override;

    // ---- units -------------------------------------------------------------------------
    UnitPlayer* Player() const { return m_UnitPlayer.get(); }
    UnitMotion* Motion() const { return m_UnitMotion.get(); }
    UnitDriver* Driver() const { return m_UnitDriver.get(); }
    UnitFacing* Facing() const { return m_UnitFacing.get(); }
    UnitAnimation* Animation() const { return m_UnitAnimation.get(); }

    // Replacing a unit of a created character disposes the old one (disabled first when the
    // character is enabled) and starts the new one (enabled when the character is).
    void SetPlayer(std::unique_ptr<UnitPlayer> unit);
    void SetMotion(std::unique_ptr<UnitMotion> unit);
    void SetDriver(std::unique_ptr<UnitDriver> unit);
    void SetFacing(std::unique_ptr<UnitFacing> unit);
    void SetAnimation(std::unique_ptr<UnitAnimation> unit);

    // Switches one of this character's units off or on again (see Unit::Enabled); a unit that
    // is not in one of its slots is left alone.
    void SetUnitEnabled(Unit& unit, bool enabled);

    // The framework's own interaction unit. A derived character may offer its own part under
    // the same name; this one keeps running either way.
    CharacterInteraction& Interaction() { return m_CharacterInteraction; }
    const CharacterInteraction& Interaction() const { return m_CharacterInteraction; }

    // ---- state -------------------------------------------------------------------------
    bool IsPlayer() const { return isPlayer; }
    // Setting true after creation makes this the player character.
    void SetIsPlayer(bool player);
    bool IsDead() const { return isDead_; }
    void SetIsDead(bool dead) { isDead_ = dead; }

    TimeMode& Time() { return m_Time; }
    const TimeMode& Time() const { return m_Time; }

    // The root lowered along world up by half the motion unit's height (the root itself
    // without a motion unit).
    engine::Vector3 Feet() const;

    BusyState& Busy() { return busy_; }
    const BusyState& Busy() const { return busy_; }
    CharacterRagdoll& Ragdoll() { return ragdoll_; }

    // How much of the animation's root motion drivers apply, 0 to 1.
    float RootMotionPositionWeight() const { return rootMotionPosition_; }
    void SetRootMotionPositionWeight(float weight) { rootMotionPosition_ = weight; }

    // ---- notifications from the driver -------------------------------------------------
    void OnLand(float verticalSpeed);
    void OnJump(float force);
    engine::Event<float> EventLand;
    engine::Event<float> EventJump;

    // The scene's character created last with the player flag; none once it is destroyed.
    // Each scene has its own player.
    static Character* PlayerCharacter(const engine::Scene& scene);
    // The same for the scene whose frame runs (engine::Scene::Current): in a program with one
    // scene, that scene's player at any time.
    static Character* PlayerCharacter();

    // ---- engine hooks ------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    // Debug drawing of the units and the interaction mode, for tools and pictures.
    virtual void OnDrawGizmosSelected();

    bool IsStarted() const { return started_; }

    void DescribeSettings(engine::SettingsVisitor& settings) override;
    // Each unit's, after the name of its slot.
    void DescribeConfigurationProblems(engine::ConfigurationProblems& problems) override;
    void DescribeState(engine::SettingsVisitor& state) override;

    // Scene setting: whether this is the player's character.
    bool isPlayer = false;

private:
    template <class U>
    void Replace(std::unique_ptr<U>& slot, std::unique_ptr<U> unit);
    void StartUnit(Unit* unit);

    std::unique_ptr<UnitPlayer> m_UnitPlayer;
    std::unique_ptr<UnitMotion> m_UnitMotion;
    std::unique_ptr<UnitDriver> m_UnitDriver;
    std::unique_ptr<UnitFacing> m_UnitFacing;
    std::unique_ptr<UnitAnimation> m_UnitAnimation;
    TimeMode m_Time;
    CharacterInteraction m_CharacterInteraction;
    BusyState busy_;
    CharacterRagdoll ragdoll_;
    float rootMotionPosition_ = 0.0f;
    bool isDead_ = false;
    bool started_ = false;
    bool unitsEnabled_ = false;
};

}  // namespace characters
