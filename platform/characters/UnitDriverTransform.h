#pragma once
// The framework's plain driver: moves the root transform itself, without physics. Each physics
// step it integrates the motion unit's move direction (horizontal unless flying), and a jump
// request lifts nothing: a character without a body has no gravity. The slot's default on a new
// character, and the driver of test characters.

#include <memory>

#include "tovra/platform/characters/Axonometry.h"
#include "tovra/platform/characters/UnitDriver.h"

namespace characters {

class UnitDriverTransform : public UnitDriver {
public:
    UnitDriverTransform();
    ~UnitDriverTransform() override;

    engine::Vector3 WorldMoveDirection() const override { return velocity_; }
    characters::Axonometry* Axonometry() const override { return m_Axonometry.get(); }
    void SetAxonometry(std::unique_ptr<characters::Axonometry> rule) override;

    void OnFixedUpdate() override;
    std::string ToString() const override { return "Transform"; }
    void DescribeSettings(engine::SettingsVisitor& settings) override;

    // When true the vertical part of the move direction is applied too.
    bool flying = false;

private:
    std::unique_ptr<characters::Axonometry> m_Axonometry;
    engine::Vector3 velocity_{0.0f};
};

}  // namespace characters
