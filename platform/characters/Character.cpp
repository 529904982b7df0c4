/*
 * Runs a character as five replaceable units (player, motion, driver, facing, animation) plus an
 * interaction part, and passes engine callbacks on to them in that fixed order. Awake binds the
 * clock and starts the units, the update callbacks step those that are enabled, and OnDestroy
 * disposes of them. Two flags steer the rest: started_ says whether the units have had their
 * start-up, unitsEnabled_ whether the character itself is enabled. Setters called outside that
 * span only store their value, while inside it they also make the matching start, enable, disable
 * or dispose calls.
 */
#include "tovra/platform/characters/Character.h"

#include <algorithm>
#include <iterator>

#include "tovra/platform/characters/IInteractive.h"
#include "tovra/platform/characters/InteractionMode.h"
#include "tovra/platform/characters/UnitDriverTransform.h"
#include "tovra/platform/characters/UnitFacingDirection.h"
#include "tovra/platform/characters/UnitMotionController.h"
#include "tovra/platform/characters/UnitPlayerIdle.h"
#include "tovra/platform/engine/ConfigurationProblems.h"
#include "tovra/platform/engine/LastRegistered.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"

namespace characters {

namespace {

// The scene's player: the character started last with the player flag.
using PlayerSlot = engine::LastRegistered<Character>;

// A unit takes part in a pass only if its slot is filled and its own flag is on, so callers need
// no separate null check.
bool Runs(const Unit* unit) {
    return unit != nullptr && unit->Enabled();
}

}  // namespace

// Each slot gets a default unit, but none is started here: that waits for Awake, so units set
// before then replace the defaults without any callback.
Character::Character()
    : m_UnitPlayer(std::make_unique<UnitPlayerIdle>()),
      m_UnitMotion(std::make_unique<UnitMotionController>()),
      m_UnitDriver(std::make_unique<UnitDriverTransform>()),
      m_UnitFacing(std::make_unique<UnitFacingDirection>()),
      m_UnitAnimation(std::make_unique<UnitAnimation>()) {}

Character::~Character() = default;

Character* Character::PlayerCharacter(const engine::Scene& scene) {
    return PlayerSlot::In(scene);
}

Character* Character::PlayerCharacter() {
    const engine::Scene* scene = engine::Scene::Current();
    return scene != nullptr ? PlayerCharacter(*scene) : nullptr;
}

// Before Awake only the flag is stored, and Awake registers the character if it is set. Once
// started, the scene's slot follows the flag at once.
void Character::SetIsPlayer(bool player) {
    isPlayer = player;
    if (!started_) {
        return;
    }
    if (player) {
        PlayerSlot::Register(GetScene(), *this);
    } else {
        PlayerSlot::Unregister(GetScene(), *this);
    }
}

// Takes the transform's position as the middle of the body and goes down half the height: at y 1
// with height 2 the feet are at y 0. With no motion unit the height counts as 0 and the result is
// the position itself.
engine::Vector3 Character::Feet() const {
    float height = m_UnitMotion ? m_UnitMotion->Height() : 0.0f;
    return GetTransform().Position() - engine::maths::kUp * (height * 0.5f);
}

void Character::OnLand(float verticalSpeed) {
    EventLand.Invoke(verticalSpeed);
}

void Character::OnJump(float force) {
    EventJump.Invoke(force);
}

void Character::StartUnit(Unit* unit) {
    if (unit == nullptr) {
        return;
    }
    // Set before the unit's own start-up so that even a unit that forgets to call its base
    // knows its owner.
    unit->character_ = this;
    unit->OnStartup(*this);
}

// Swaps a unit while keeping its callbacks paired: the old one gets OnDisable only if it was
// running, then OnDispose, and the new one OnStartup, then OnEnable if it is to run. A null unit
// empties the slot, which the passes then skip.
template <class U>
void Character::Replace(std::unique_ptr<U>& slot, std::unique_ptr<U> unit) {
    if (started_ && slot) {
        if (unitsEnabled_ && slot->Enabled()) {
            slot->OnDisable();
        }
        slot->OnDispose(*this);
    }
    // The assignment destroys the old unit, so its last callbacks have to come before it.
    slot = std::move(unit);
    if (started_ && slot) {
        StartUnit(slot.get());
        if (unitsEnabled_ && slot->Enabled()) {
            slot->OnEnable();
        }
    }
}

// Switches one unit on or off apart from the character. While the character is not running only
// the flag changes, and the next OnEnable pass reads it through Runs.
void Character::SetUnitEnabled(Unit& unit, bool enabled) {
    const Unit* slots[] = {m_UnitPlayer.get(), m_UnitMotion.get(), m_UnitDriver.get(),
                           m_UnitFacing.get(), m_UnitAnimation.get()};
    // A unit held in none of this character's slots is ignored, and so is an unchanged value,
    // which would otherwise repeat OnEnable or OnDisable.
    if (std::find(std::begin(slots), std::end(slots), &unit) == std::end(slots) ||
        unit.enabled_ == enabled) {
        return;
    }
    unit.enabled_ = enabled;
    if (started_ && unitsEnabled_) {
        if (enabled) {
            unit.OnEnable();
        } else {
            unit.OnDisable();
        }
    }
}

void Character::SetPlayer(std::unique_ptr<UnitPlayer> unit) {
    Replace(m_UnitPlayer, std::move(unit));
}
void Character::SetMotion(std::unique_ptr<UnitMotion> unit) {
    Replace(m_UnitMotion, std::move(unit));
}
void Character::SetDriver(std::unique_ptr<UnitDriver> unit) {
    Replace(m_UnitDriver, std::move(unit));
}
void Character::SetFacing(std::unique_ptr<UnitFacing> unit) {
    Replace(m_UnitFacing, std::move(unit));
}
void Character::SetAnimation(std::unique_ptr<UnitAnimation> unit) {
    Replace(m_UnitAnimation, std::move(unit));
}

void Character::Awake() {
    // Bound before any unit starts, so that m_Time already has its clock during their OnStartup.
    m_Time.Bind(&GetClock());
    started_ = true;
    if (isPlayer) {
        PlayerSlot::Register(GetScene(), *this);
    }
    // Disabled units are started too. They can then be switched on later with OnEnable alone, and
    // OnDestroy can dispose of every filled slot without asking which ones ran.
    StartUnit(m_UnitPlayer.get());
    StartUnit(m_UnitMotion.get());
    StartUnit(m_UnitDriver.get());
    StartUnit(m_UnitFacing.get());
    StartUnit(m_UnitAnimation.get());
    m_CharacterInteraction.OnStartup(*this);
}

// Skips units whose own flag is off; SetUnitEnabled calls their OnEnable when they are switched
// on.
void Character::OnEnable() {
    unitsEnabled_ = true;
    if (Runs(m_UnitPlayer.get())) {
        m_UnitPlayer->OnEnable();
    }
    if (Runs(m_UnitMotion.get())) {
        m_UnitMotion->OnEnable();
    }
    if (Runs(m_UnitDriver.get())) {
        m_UnitDriver->OnEnable();
    }
    if (Runs(m_UnitFacing.get())) {
        m_UnitFacing->OnEnable();
    }
    if (Runs(m_UnitAnimation.get())) {
        m_UnitAnimation->OnEnable();
    }
}

void Character::OnDisable() {
    if (Runs(m_UnitPlayer.get())) {
        m_UnitPlayer->OnDisable();
    }
    if (Runs(m_UnitMotion.get())) {
        m_UnitMotion->OnDisable();
    }
    if (Runs(m_UnitDriver.get())) {
        m_UnitDriver->OnDisable();
    }
    if (Runs(m_UnitFacing.get())) {
        m_UnitFacing->OnDisable();
    }
    if (Runs(m_UnitAnimation.get())) {
        m_UnitAnimation->OnDisable();
    }
    // Cleared only after the pass: if a unit replaces one in a later slot from its OnDisable, the
    // new unit is enabled by Replace and then disabled when the pass reaches it.
    unitsEnabled_ = false;
}

void Character::Update() {
    // Each slot is read afresh: a unit may replace another during the pass.
    if (Runs(m_UnitPlayer.get())) {
        m_UnitPlayer->OnUpdate();
    }
    if (Runs(m_UnitMotion.get())) {
        m_UnitMotion->OnUpdate();
    }
    if (Runs(m_UnitDriver.get())) {
        m_UnitDriver->OnUpdate();
    }
    if (Runs(m_UnitFacing.get())) {
        m_UnitFacing->OnUpdate();
    }
    if (Runs(m_UnitAnimation.get())) {
        m_UnitAnimation->OnUpdate();
    }
    // Comes after the units, so the interaction part works with what they did this frame.
    m_CharacterInteraction.OnUpdate();
    // Tests only that the slot is filled, not Runs, so a disabled motion unit still has its frame
    // closed, after everything else has updated.
    if (m_UnitMotion) {
        m_UnitMotion->EndFramePass();
    }
}

void Character::LateUpdate() {}

// The physics step keeps the unit order of Update, but has no interaction update and no
// EndFramePass.
void Character::FixedUpdate() {
    if (Runs(m_UnitPlayer.get())) {
        m_UnitPlayer->OnFixedUpdate();
    }
    if (Runs(m_UnitMotion.get())) {
        m_UnitMotion->OnFixedUpdate();
    }
    if (Runs(m_UnitDriver.get())) {
        m_UnitDriver->OnFixedUpdate();
    }
    if (Runs(m_UnitFacing.get())) {
        m_UnitFacing->OnFixedUpdate();
    }
    if (Runs(m_UnitAnimation.get())) {
        m_UnitAnimation->OnFixedUpdate();
    }
}

void Character::OnDestroy() {
    // Without Awake no unit had its OnStartup, so there is nothing to dispose of.
    if (!started_) {
        return;
    }
    if (m_UnitPlayer) {
        m_UnitPlayer->OnDispose(*this);
    }
    if (m_UnitMotion) {
        m_UnitMotion->OnDispose(*this);
    }
    if (m_UnitDriver) {
        m_UnitDriver->OnDispose(*this);
    }
    if (m_UnitFacing) {
        m_UnitFacing->OnDispose(*this);
    }
    if (m_UnitAnimation) {
        m_UnitAnimation->OnDispose(*this);
    }
    m_CharacterInteraction.OnDispose(*this);
    // From here on the setters only store what they are given. The units stay in their slots until
    // replaced or until the character is destroyed.
    started_ = false;
}

void Character::OnDrawGizmosSelected() {
    // The casts give the list one element type, which the loop needs to deduce it. Disabled units
    // draw as well, since only null is skipped.
    for (Unit* unit :
         {static_cast<Unit*>(m_UnitPlayer.get()), static_cast<Unit*>(m_UnitMotion.get()),
          static_cast<Unit*>(m_UnitDriver.get()), static_cast<Unit*>(m_UnitFacing.get()),
          static_cast<Unit*>(m_UnitAnimation.get())}) {
        if (unit != nullptr) {
            unit->OnDrawGizmos();
        }
    }
    if (m_UnitMotion && m_UnitMotion->InteractionMode() != nullptr) {
        m_UnitMotion->InteractionMode()->DrawGizmos(this);
    }
}

void Character::DescribeConfigurationProblems(engine::ConfigurationProblems& problems) {
    // The slot's name goes with each unit's problems, so a reader can tell which unit they came
    // from. An empty slot is not itself reported.
    const std::pair<const char*, Unit*> units[] = {{"player unit", m_UnitPlayer.get()},
                                                   {"motion unit", m_UnitMotion.get()},
                                                   {"driver unit", m_UnitDriver.get()},
                                                   {"facing unit", m_UnitFacing.get()},
                                                   {"animation unit", m_UnitAnimation.get()}};
    for (const auto& [slot, unit] : units) {
        if (unit != nullptr) {
            problems.AddFrom(slot, *unit);
        }
    }
}

void Character::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("isPlayer", isPlayer,
             "Whether this is the player's character (the last one made wins).");
    settings("time", m_Time, "Whether the units run on game time (scaled) or unscaled time.");
    settings("player", m_UnitPlayer,
             "The player unit: reads the controls into an input direction.");
    settings("motion", m_UnitMotion,
             "The motion unit: speeds, gravity, jumps, height and how movement requests combine.");
    settings("driver", m_UnitDriver,
             "The driver unit: moves the body (a rigid body, or the transform).");
    settings("facing", m_UnitFacing, "The facing unit: turns the character.");
    settings("animation", m_UnitAnimation, "The animation unit: the model and its animator.");
}

void Character::DescribeState(engine::SettingsVisitor& state) {
    // Tells more than the isPlayer setting: with two started characters both flagged, only the one
    // holding the scene's slot reports true. Testing started_ first keeps the scene from being
    // looked up before Awake.
    state.Report("isPlayerCharacter", started_ && PlayerCharacter(GetScene()) == this,
                 "Whether this is the scene's player character.");
    state.Report("isDead", isDead_, "Whether the character is dead.");
    state.Report("target", engine::Ref<IInteractive>(m_CharacterInteraction.Target()),
                 "The interactive its interaction unit chose.");
    state.Report("targetPriority", m_CharacterInteraction.TargetPriority(),
                 "The priority it was chosen with.");
}

}  // namespace characters
