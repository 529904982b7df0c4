#pragma once
// Base of the facing slot: decides which way the character faces and turns it, once per frame
// after the driver. Its per-frame pass (unless the character is dead) takes the face direction
// from the newest facing layer or else from GetDefaultDirection, keeps the current forward for
// a proposal of length 0.1 or less (DecideDirection), and turns the character about world up
// toward that direction's yaw with a quaternion smooth-damp of 360 / AngularSpeed seconds,
// stepped by the frame delta of the character's time mode. Facing the way it already faces (as
// for a short proposal) ends a turn at once. Units that turn the character themselves replace
// OnUpdate.

#include <memory>

#include "tovra/platform/characters/Axonometry.h"
#include "tovra/platform/characters/FacingLayers.h"
#include "tovra/platform/characters/Unit.h"
#include "tovra/platform/engine/Maths.h"

namespace characters {

class UnitFacing : public Unit {
public:
    // The direction the character should face when no layer says otherwise; world space, need
    // not be normalised. The base proposes nothing (zero).
    virtual engine::Vector3 GetDefaultDirection() { return engine::Vector3(0.0f); }

    // proposal when longer than 0.1, else the character's current forward.
    engine::Vector3 DecideDirection(engine::Vector3 proposal) const;

    FacingLayers& Layers() { return layers_; }
    const FacingLayers& Layers() const { return layers_; }

    // The rule a unit holds for fixed-view games; none unless the derived unit keeps one.
    virtual characters::Axonometry* Axonometry() const { return nullptr; }
    virtual void SetAxonometry(std::unique_ptr<characters::Axonometry> rule) { (void)rule; }

    void OnUpdate() override;
    std::string ToString() const override { return "Facing"; }

    // One smooth-damp step of the rotation toward target (component-wise, critically damped,
    // shorter arc), keeping velocity between steps. Exposed for units that turn by it too.
    static engine::Quaternion SmoothDamp(engine::Quaternion current, engine::Quaternion target,
                                         engine::Vector4& velocity, float smoothTime,
                                         float deltaTime);

protected:
    // Turns the character toward direction's yaw by one smooth-damp step; a direction along the
    // current heading stops the turn where it is.
    void TurnToward(engine::Vector3 direction);

private:
    FacingLayers layers_;
    engine::Vector4 angularVelocity_{0.0f};
};

}  // namespace characters
