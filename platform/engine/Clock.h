#pragma once
// A scene's clocks: scaled game time, unscaled (real) time, frame and fixed-step deltas, the
// time scale and the frame count. Inside a fixed step, Time() and DeltaTime() read the fixed
// step's time and delta, as physics-step code expects. Kept in double inside so that long runs
// do not drift; read as float, the engine's precision.

namespace engine {

class Clock {
public:
    float Time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    float UnscaledTime() const { return static_cast<float>(unscaledTime_); }
    float DeltaTime() const { return static_cast<float>(inFixedStep_ ? fixedDelta_ : delta_); }
    float UnscaledDeltaTime() const {
        return static_cast<float>(inFixedStep_ ? fixedDelta_ : unscaledDelta_);
    }
    float FixedDeltaTime() const { return static_cast<float>(fixedDelta_); }
    float FixedTime() const { return static_cast<float>(fixedTime_); }
    float TimeScale() const { return static_cast<float>(timeScale_); }
    int FrameCount() const { return frameCount_; }
    float MaximumDeltaTime() const { return static_cast<float>(maximumDelta_); }
    bool InFixedStep() const { return inFixedStep_; }

    double PreciseTime() const { return inFixedStep_ ? fixedTime_ : time_; }
    double PreciseUnscaledTime() const { return unscaledTime_; }

    // Below 0 reads as 0; a scale that is not finite is refused with a warning.
    void SetTimeScale(float scale);
    void SetFixedDeltaTime(float delta) { fixedDelta_ = delta > 1e-5f ? delta : 1e-5; }
    void SetMaximumDeltaTime(float delta) { maximumDelta_ = delta; }

    // Fraction of a fixed step that game time has run past the last step (for interpolation).
    float StepFraction() const { return static_cast<float>(accumulator_ / fixedDelta_); }

private:
    friend class Scene;

    void BeginFrame(double wallDelta);
    // Whether another fixed step is due this frame; if so, enters it.
    bool BeginFixedStep();
    void EndFixedStep() { inFixedStep_ = false; }

    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double delta_ = 0.0;
    double unscaledDelta_ = 0.0;
    double fixedDelta_ = 0.02;
    double fixedTime_ = 0.0;
    double timeScale_ = 1.0;
    double maximumDelta_ = 1.0 / 3.0;
    double accumulator_ = 0.0;
    int frameCount_ = 0;
    int stepsThisFrame_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
