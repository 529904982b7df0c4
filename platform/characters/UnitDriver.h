#pragma once
// Base of the driver slot: moves the character's body in the world from what the motion unit
// asks. Holds the gravity influences other parts register (the driver applies the smallest of
// them and 1) and declares the body's properties and the set and add operations that move the
// root; the base versions act on the root transform directly.

#include <memory>
#include <vector>

#include "tovra/platform/characters/Axonometry.h"
#include "tovra/platform/characters/Unit.h"
#include "tovra/platform/engine/Maths.h"

namespace characters {

class UnitDriver : public Unit {
public:
    // The smallest registered influence and 1; 1 when none is registered.
    float GravityInfluence() const;
    // Registers (or changes) the influence under key; a part removes it when done.
    void SetGravityInfluence(int key, float influence);
    bool RemoveGravityInfluence(int key);

    // ---- the body ----------------------------------------------------------------------
    virtual engine::Vector3 WorldMoveDirection() const { return engine::Vector3(0.0f); }
    // WorldMoveDirection in the root's own axes (rotation only).
    virtual engine::Vector3 LocalMoveDirection() const;
    virtual float SkinWidth() const { return 0.0f; }
    virtual bool IsGrounded() const { return true; }

    // Derived drivers call this first from their own DescribeState.
    void DescribeState(engine::SettingsVisitor& state) override;
    virtual engine::Vector3 FloorNormal() const { return engine::maths::kUp; }
    virtual bool Collision() const { return true; }
    virtual void SetCollision(bool enabled) { (void)enabled; }
    virtual characters::Axonometry* Axonometry() const { return nullptr; }
    virtual void SetAxonometry(std::unique_ptr<characters::Axonometry> rule) { (void)rule; }

    // ---- moving the root ---------------------------------------------------------------
    // position names the feet: the root stands half the motion height above it.
    virtual void SetPosition(engine::Vector3 position);
    virtual void SetRotation(engine::Quaternion rotation);
    virtual void SetScale(engine::Vector3 scale);
    virtual void AddPosition(engine::Vector3 amount);
    // Applied in the root's own frame: rotation * amount.
    virtual void AddRotation(engine::Quaternion amount);
    virtual void AddScale(engine::Vector3 scale);
    virtual void ResetVerticalVelocity() {}

    std::string ToString() const override { return "Driver"; }

private:
    struct Influence {
        int key;
        float value;
    };
    std::vector<Influence> influences_;
};

}  // namespace characters
