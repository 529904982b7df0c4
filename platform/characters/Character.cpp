#include "tovra/platform/characters/Character.h"

#include "tovra/platform/characters/InteractionMode.h"
#include "tovra/platform/characters/UnitDriverTransform.h"
#include "tovra/platform/characters/UnitFacingDirection.h"
#include "tovra/platform/characters/UnitMotionController.h"
#include "tovra/platform/characters/UnitPlayerIdle.h"
#include "tovra/platform/engine/LastRegistered.h"
#include "tovra/platform/engine/Scene.h"
#include "tovra/platform/engine/SettingsVisitor.h"
#include "tovra/platform/engine/Transform.h"

namespace characters {

namespace {

// The scene's player: the character started last with the player flag.
using PlayerSlot = engine::LastRegistered<Character>;

}  // namespace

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

template <class U>
void Character::Replace(std::unique_ptr<U>& slot, std::unique_ptr<U> unit) {
    if (started_ && slot) {
        if (unitsEnabled_) {
            slot->OnDisable();
        }
        slot->OnDispose(*this);
    }
    slot = std::move(unit);
    if (started_ && slot) {
        StartUnit(slot.get());
        if (unitsEnabled_) {
            slot->OnEnable();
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
    m_Time.Bind(&GetClock());
    started_ = true;
    if (isPlayer) {
        PlayerSlot::Register(GetScene(), *this);
    }
    StartUnit(m_UnitPlayer.get());
    StartUnit(m_UnitMotion.get());
    StartUnit(m_UnitDriver.get());
    StartUnit(m_UnitFacing.get());
    StartUnit(m_UnitAnimation.get());
    m_CharacterInteraction.OnStartup(*this);
}

void Character::OnEnable() {
    unitsEnabled_ = true;
    if (m_UnitPlayer) {
        m_UnitPlayer->OnEnable();
    }
    if (m_UnitMotion) {
        m_UnitMotion->OnEnable();
    }
    if (m_UnitDriver) {
        m_UnitDriver->OnEnable();
    }
    if (m_UnitFacing) {
        m_UnitFacing->OnEnable();
    }
    if (m_UnitAnimation) {
        m_UnitAnimation->OnEnable();
    }
}

void Character::OnDisable() {
    if (m_UnitPlayer) {
        m_UnitPlayer->OnDisable();
    }
    if (m_UnitMotion) {
        m_UnitMotion->OnDisable();
    }
    if (m_UnitDriver) {
        m_UnitDriver->OnDisable();
    }
    if (m_UnitFacing) {
        m_UnitFacing->OnDisable();
    }
    if (m_UnitAnimation) {
        m_UnitAnimation->OnDisable();
    }
    unitsEnabled_ = false;
}

void Character::Update() {
    // Each slot is read afresh: a unit may replace another during the pass.
    if (m_UnitPlayer) {
        m_UnitPlayer->OnUpdate();
    }
    if (m_UnitMotion) {
        m_UnitMotion->OnUpdate();
    }
    if (m_UnitDriver) {
        m_UnitDriver->OnUpdate();
    }
    if (m_UnitFacing) {
        m_UnitFacing->OnUpdate();
    }
    if (m_UnitAnimation) {
        m_UnitAnimation->OnUpdate();
    }
    m_CharacterInteraction.OnUpdate();
    if (m_UnitMotion) {
        m_UnitMotion->EndFramePass();
    }
}

void Character::LateUpdate() {}

void Character::FixedUpdate() {
    if (m_UnitPlayer) {
        m_UnitPlayer->OnFixedUpdate();
    }
    if (m_UnitMotion) {
        m_UnitMotion->OnFixedUpdate();
    }
    if (m_UnitDriver) {
        m_UnitDriver->OnFixedUpdate();
    }
    if (m_UnitFacing) {
        m_UnitFacing->OnFixedUpdate();
    }
    if (m_UnitAnimation) {
        m_UnitAnimation->OnFixedUpdate();
    }
}

void Character::OnDestroy() {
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
    started_ = false;
}

void Character::OnDrawGizmosSelected() {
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

void Character::DescribeSettings(engine::SettingsVisitor& settings) {
    settings("isPlayer", isPlayer);
    settings("time", m_Time);
    settings("player", m_UnitPlayer);
    settings("motion", m_UnitMotion);
    settings("driver", m_UnitDriver);
    settings("facing", m_UnitFacing);
    settings("animation", m_UnitAnimation);
}

}  // namespace characters
